// An observed spectrum, whose channels a model is computed on and drawn
// over.
//
// A CSV file with columns freq_ghz or v_kms (the channels' centres on a
// linear axis, either order, to the precision of their digits; v_kms in
// the run's velocity convention about its rest frequency, which it
// needs) and tb_k (read by the one CSV rule, cmdline/csv_reader.hpp: a
// blank or NaN tb_k is a blank channel).
//
// Or a one-dimensional FITS spectrum in the LSRK frame whose axis is
// CTYPE 'FREQ' (CUNIT Hz in any case, kHz, MHz, GHz), 'FREQ-LOG' (a
// logarithmic frequency axis, nu = CRVAL exp(w / CRVAL)), or a velocity,
// 'VRAD' (radio) or 'VOPT' (optical) (CUNIT m/s, the default, or km/s),
// which needs the rest frequency RESTFRQ (or RESTFREQ) in the file.  Its
// values are in K (BUNIT 'K' or none), or in Jy/beam, turned into K by
// the beam of the run (Rayleigh-Jeans, flux_density.hpp), which it
// needs.
//
// Channels equal in frequency or in radio velocity make a grid of equal
// widths; channels equal in optical or relativistic velocity, or on a
// logarithmic axis, a grid whose edges are the frequencies of the
// half-pixels.  A value in K is T_A* when the run has a main-beam
// efficiency, and is read as T_mb = T_A* / eta_mb.  At most 10^8
// channels, as a band.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lte/channel_average.hpp"
#include "lte/spectrum.hpp"
#include "lte/velocity.hpp"
#include "ltespec/spectral_axis.hpp"

namespace ltespec {

struct Observed {
  lte::ChannelGrid grid;     // ascending
  std::vector<double> tb_k;  // one per channel, ascending in frequency; NaN where blank
  FitsAxis axis;             // the channels as a FITS axis
  std::optional<double> rest_hz;  // the FITS file's RESTFRQ
};

// What the run tells of the observed spectrum's units.
struct ObservedUnits {
  std::optional<double> rest_hz;  // for a CSV column v_kms
  lte::VelocityConvention convention = lte::VelocityConvention::radio;
  lte::Beam beam;                 // for values in Jy/beam
  std::optional<double> eta_mb;   // values in K are T_A*
};

enum class ObservedStatus { read, unreadable, refused };

// Reads `path`, told to be FITS by its first bytes ("SIMPLE  ="), else
// CSV.  `message` is "FILE:LINE: what" (FITS: "FILE: what") when not
// read: unreadable for a file that cannot be opened or read, refused for
// one whose content cannot be used.  Never throws but for bad_alloc.
ObservedStatus read_observed(const std::string& path, Observed& out, std::string& message,
                             const ObservedUnits& units = {});

// The same for CSV text (`path` names it in messages).
ObservedStatus read_observed_csv(const std::string& path, std::string_view text, Observed& out,
                                 std::string& message, const ObservedUnits& units = {});

// The channels whose centres are `centres_hz` (at least two, finite, on a
// linear axis to 1 % of a channel plus `precision_hz`, the unit of the
// last digit the frequencies were written to; either order), ascending;
// the values are reversed with them.  False with `error` (naming the
// 0-based channel in `bad`) otherwise.
bool linear_axis(std::vector<double>& centres_hz, std::vector<double>& values,
                 lte::ChannelGrid& grid, std::string& error, std::size_t& bad,
                 double precision_hz = 0.0);

}  // namespace ltespec
