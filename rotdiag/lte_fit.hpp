// N and T fitted directly to the measured W with the exact model of each
// line (lte::line_at: the curve of growth over the Gaussian profile, the
// background), for lines of any optical depth.
//
// The parameters are ln N and ln(T - T_bg), so that N stays above 0 and T
// above the background.  With sigma_W given the residuals are (W -
// W_model)/sigma_W; without, ln W - ln W_model with equal weights (equal
// relative errors, as the diagram assumes), and the covariance is scaled
// by chi2/(n - 2).  Lines with W <= 0 are kept (they carry a sigma).  The
// minimiser is Eigen's Levenberg-Marquardt with a forward-difference
// Jacobian; the covariance is (J^T J)^-1 at the minimum, J there by
// central differences.
#pragma once

#include "rotdiag/fit_result.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

// Fits, starting from `start` (a diagram's answer when that worked:
// status done; otherwise from T = the mean upper energy and the N that
// the thin lines give).  Needs problem.width_kms.
Fit fit_lte(const Problem& problem, const Fit& start);

}  // namespace rotdiag
