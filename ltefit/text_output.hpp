// The report on standard output: what was fitted, each value with its
// sigma (never a value rounded to 0 at its sigma's place), the ties,
// the correlation matrix, chi2_red, the counts and the verdict.
#pragma once

#include <string>
#include <vector>

#include "ltefit/report.hpp"

namespace ltefit {

std::vector<std::string> text_report(const Report& report);

}  // namespace ltefit
