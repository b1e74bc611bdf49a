// An observed spectrum, whose channels a model is computed on and drawn
// over: a CSV file with columns freq_ghz and tb_k (channel centres on a
// linear axis, either order, to the precision of their digits; read by
// the one CSV rule, cmdline/csv_reader.hpp: a blank or NaN tb_k is a
// blank channel), or a one-dimensional FITS spectrum with a linear
// frequency axis (CTYPE 'FREQ'; CUNIT Hz in any case, kHz, MHz, GHz) in
// the LSRK frame, its values in K (BUNIT 'K' or none).  At most 10^8
// channels, as a band.
#pragma once

#include <string>
#include <vector>

#include "lte/channel_average.hpp"

namespace ltespec {

struct Observed {
  lte::ChannelGrid grid;     // ascending
  std::vector<double> tb_k;  // one per channel, ascending in frequency; NaN where blank
};

enum class ObservedStatus { read, unreadable, refused };

// Reads `path`, told to be FITS by its first bytes ("SIMPLE  ="), else
// CSV.  `message` is "FILE:LINE: what" (FITS: "FILE: what") when not
// read: unreadable for a file that cannot be opened or read, refused for
// one whose content cannot be used.  Never throws but for bad_alloc.
ObservedStatus read_observed(const std::string& path, Observed& out, std::string& message);

// The same for CSV text (`path` names it in messages).
ObservedStatus read_observed_csv(const std::string& path, std::string_view text, Observed& out,
                                 std::string& message);

// The channels whose centres are `centres_hz` (at least two, finite, on a
// linear axis to 1 % of a channel plus `precision_hz`, the unit of the
// last digit the frequencies were written to; either order), ascending;
// the values are reversed with them.  False with `error` (naming the
// 0-based channel in `bad`) otherwise.
bool linear_axis(std::vector<double>& centres_hz, std::vector<double>& values,
                 lte::ChannelGrid& grid, std::string& error, std::size_t& bad,
                 double precision_hz = 0.0);

}  // namespace ltespec
