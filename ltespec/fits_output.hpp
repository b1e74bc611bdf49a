// The spectrum as a one-dimensional FITS image, made in memory with
// CFITSIO: the brightness in K against a frequency axis in Hz, ascending
// (result.axis.fits: CTYPE1 FREQ, CRVAL1 at pixel CRPIX1 = 1, the first
// channel's centre, CDELT1 the channel width; channels equal in optical
// or relativistic velocity as FREQ-W2F or FREQ-V2F, a logarithmic axis
// as FREQ-LOG), SPECSYS LSRK, and when a rest frequency is known RESTFRQ
// with the velocity convention (VELDEF 'RADI-LSR', 'OPTI-LSR' or
// 'RELA-LSR'; VELREF 257 or 1), so that a reader can show velocities;
// the command in HISTORY cards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ltespec/compute.hpp"

namespace ltespec {

struct FitsHeader {
  std::optional<double> rest_hz;     // RESTFRQ
  std::vector<std::string> history;  // text of the HISTORY cards, each cut to fit
};

// The bytes of the file; false with `error` (one sentence) when CFITSIO
// fails.
bool fits_bytes(const SpectrumResult& result, const FitsHeader& header, std::string& bytes,
                std::string& error);

}  // namespace ltespec
