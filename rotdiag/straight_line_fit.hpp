// The weighted least-squares straight line y = a + b x, in closed form.
#pragma once

#include <cstddef>
#include <span>

namespace rotdiag {

struct StraightLine {
  double intercept = 0;      // a
  double slope = 0;          // b
  double var_intercept = 0;  // the covariance of (a, b)
  double var_slope = 0;
  double cov = 0;
  double chi2 = 0;       // sum of ((y - a - b x) / sigma)^2; with equal weights, of (y - a - b x)^2
  std::size_t dof = 0;   // points - 2
  bool scaled = false;   // the covariance is scaled by chi2 / dof (equal weights)
};

// Fits y = a + b x to the points.  With `sigma` (one per point, each
// above 0) the weights are 1 / sigma^2 and the covariance is (A^T W
// A)^-1 as it stands; with `sigma` empty the weights are equal and the
// covariance is scaled by chi2 / (n - 2), the scatter about the line
// standing for the unknown sigma (n - 2 must then be at least 1).
// Sums are taken about the weighted mean of x, so that points far from
// x = 0 lose no precision.  False when there are fewer points than that
// or when all x are the same (no slope can be fitted).
bool fit_straight_line(std::span<const double> x, std::span<const double> y,
                       std::span<const double> sigma, StraightLine& out);

}  // namespace rotdiag
