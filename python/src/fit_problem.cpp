/*
 * Turns the caller's fit arguments into checked FitSettings, and the CSV text of the measured
 * lines into rotdiag's MeasuredFile, raising ValueError for what is refused. The settings come
 * first, since measured_lines takes the matching tolerance and the line width from them. A row the
 * reader refuses is reported through row_message by its place in the caller's arrays.
 */
#include "python/src/fit_problem.hpp"

#include <cmath>

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace rotlines_py {

FitSettings fit_settings(const std::string& method, double width_kms, double background_k,
                         double match_mhz) {
  FitSettings s;
  if (method == "diagram")
    s.method = rotdiag::Method::diagram;
  else if (method == "opacity")
    s.method = rotdiag::Method::opacity;
  else if (method == "lte")
    s.method = rotdiag::Method::lte;
  else
    throw py::value_error("method must be \"diagram\", \"opacity\" or \"lte\", not \"" + method +
                          "\"");
  // Written as a negated condition so that NaN, which fails the comparison, is refused too. A
  // width of 0 passes here as not given; the next test refuses it for the methods other than
  // diagram.
  if (!(width_kms >= 0.0 && std::isfinite(width_kms)))
    throw py::value_error("the line width must be finite and above 0 km/s");
  if (s.method != rotdiag::Method::diagram && !(width_kms > 0.0))
    throw py::value_error("method \"" + method + "\" needs the line width (width=...)");
  if (!(background_k >= 0.0 && std::isfinite(background_k)))
    throw py::value_error("the background temperature must be finite and 0 K or above");
  if (!(match_mhz > 0.0 && std::isfinite(match_mhz)))
    throw py::value_error("match_mhz must be finite and above 0");
  s.width_kms = width_kms;
  s.background_k = background_k;
  s.match_mhz = match_mhz;
  return s;
}

std::string row_message(int line, const std::string& what) {
  return line >= 2 ? "measured[" + std::to_string(line - 2) + "]: " + what : "measured: " + what;
}

rotdiag::MeasuredFile measured_lines(const MoleculeHandle& mol, std::string_view csv,
                                     const FitSettings& settings) {
  rotdiag::MeasuredFile measured;
  molfile::ReadError err;
  if (!rotdiag::read_measured(csv, mol.model(), settings.match_mhz, measured, err,
                              {0.0, settings.width_kms}))
    throw py::value_error(row_message(err.line, err.what));
  return measured;
}

}  // namespace rotlines_py
