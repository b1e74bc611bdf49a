// The per-line table as comma-separated values (--csv).
//
// Columns, in this order:
//   label,upper,lower,freq_ghz,eu_k,gu,w_kkms,sigma_kkms,used,
//   nu_gu_cm2,nu_gu_sigma_cm2,model_nu_gu_cm2,residual_sigma,tau,w_model_kkms
// Numbers in shortest round-trip form; a value that does not apply is an
// empty field (sigma_kkms without sigma, tau without a width, the
// diagram's values of a line left out); used is 1 or 0.
#pragma once

#include <string>
#include <vector>

#include "rotdiag/report.hpp"

namespace rotdiag {

std::string csv_header();

// One record per measured line, in the measured file's order.
std::vector<std::string> csv_rows(const Report& report);

}  // namespace rotdiag
