// One measured line's values as every output shows them.
#pragma once

#include <cmath>

#include "rotdiag/fit_result.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

// Gathers one measured line's model entry, measurement and fit, and turns the fit's logarithms
// into column values. It holds pointers, so what they lead to must outlive it.
struct LineValues {
  const molfile::ModelLine* line = nullptr;
  const Measurement* measured = nullptr;
  const LineFit* fit = nullptr;
  bool with_sigma = false;

  double sigma_kkms() const { return with_sigma ? measured->sigma_kkms : not_known; }
  double nu_gu() const { return std::exp(fit->y); }                     // cm-2
  // For small errors, the sigma of exp(y) is exp(y) times that of y.
  double nu_gu_sigma() const { return std::exp(fit->y) * fit->sigma_y; }  // cm-2
  double model_nu_gu() const { return std::exp(fit->model_y); }         // cm-2
};

inline LineValues line_values(const Problem& p, const Fit& f, std::size_t i) {
  return {&p.line(i), &p.lines[i], &f.lines[i], p.with_sigma};
}

}  // namespace rotdiag
