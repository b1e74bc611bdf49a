// The covariance of the corrected diagram's straight line when the
// corrections answer the fit.
//
// Each point is y_i = ln W_i + k_i + f_i(a, b): the measured part, a
// constant, and the log of its corrections, which depend on the line's
// intercept a and slope b through N and T.  At the fixed point a small
// change of the measured parts moves (a, b) by
//
//   d(a, b) = (I - A D)^-1 A d(ln W),
//
// A = (X^T W X)^-1 X^T W being the weighted fit and D_ij = d f_i / d theta_j.
// So the covariance is M^-1 A S A^T M^-T with M = I - A D and S the
// measured parts' covariance, diag((sigma_W / W)^2).  Without corrections
// (D = 0) this is the closed form's (X^T W X)^-1 when the weights are
// 1 / S.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "rotdiag/problem.hpp"
#include "rotdiag/straight_line_fit.hpp"

namespace rotdiag {

// `line`, fitted to the points `used` (indices into p.lines) at energies
// `x` with the weights' sigmas `weight_sigma`, with its covariance
// replaced by the one above; `opacity` as in diagram_correction().  D is
// taken by central differences in a and b.
StraightLine with_correction_response(const Problem& p, std::span<const std::size_t> used,
                                      std::span<const double> x,
                                      std::span<const double> weight_sigma,
                                      const StraightLine& line, bool opacity);

}  // namespace rotdiag
