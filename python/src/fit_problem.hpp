// The measured lines of a fit, read by rotdiag's reader from the CSV text
// the package writes of the caller's arrays, and the fit's settings.
#pragma once

#include <string>
#include <string_view>

#include "python/src/molecule_handle.hpp"
#include "rotdiag/measured_file.hpp"
#include "rotdiag/problem.hpp"

namespace rotlines_py {

struct FitSettings {
  rotdiag::Method method = rotdiag::Method::lte;
  double width_kms = 0;  // 0: not given
  double background_k = 0;
  double match_mhz = 1;
};

// The method named "diagram", "opacity" or "lte"; ValueError otherwise,
// or when the method needs a width that is not given.
FitSettings fit_settings(const std::string& method, double width_kms, double background_k,
                         double match_mhz);

// `csv` read as rotdiag reads a measured file; a row it refuses raises
// ValueError "measured[I]: what", I the row's position in the arrays.
rotdiag::MeasuredFile measured_lines(const MoleculeHandle& mol, std::string_view csv,
                                     const FitSettings& settings);

// "measured[I]: what" for line `line` of the CSV text (its header is line
// 1), "measured: what" for the header or no line.
std::string row_message(int line, const std::string& what);

}  // namespace rotlines_py
