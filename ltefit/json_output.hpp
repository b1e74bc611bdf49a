// The result as JSON (--json): per parameter its value, sigma (null
// unless the fit converged), bounds and whether it ended at one, the
// ties, the correlation matrix, chi2_red, the counts, the verdict and
// the Monte-Carlo percentiles.
#pragma once

#include <string>

#include "ltefit/report.hpp"

namespace ltefit {

std::string json_document(const Report& report);

}  // namespace ltefit
