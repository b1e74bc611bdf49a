#include "rotdiag/straight_line_fit.hpp"

#include <cmath>

namespace rotdiag {

bool fit_straight_line(std::span<const double> x, std::span<const double> y,
                       std::span<const double> sigma, StraightLine& out) {
  const std::size_t n = x.size();
  const bool weighted = !sigma.empty();
  if (n < (weighted ? 2u : 3u) || y.size() != n || (weighted && sigma.size() != n)) return false;
  const auto weight = [&](std::size_t i) {
    return weighted ? 1.0 / (sigma[i] * sigma[i]) : 1.0;
  };
  double s = 0.0, sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = weight(i);
    s += w;
    sx += w * x[i];
    sy += w * y[i];
  }
  const double x_mean = sx / s;
  const double y_mean = sy / s;
  double sxx = 0.0, sxy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = weight(i);
    const double dx = x[i] - x_mean;
    sxx += w * dx * dx;
    sxy += w * dx * (y[i] - y_mean);
  }
  if (!(sxx > 0.0)) return false;
  StraightLine r;
  r.slope = sxy / sxx;
  r.intercept = y_mean - r.slope * x_mean;
  // With x' = x - x_mean the intercept at x' = 0 and the slope are
  // independent, of variances 1/s and 1/sxx; moved back to x = 0:
  r.var_slope = 1.0 / sxx;
  r.var_intercept = 1.0 / s + x_mean * x_mean / sxx;
  r.cov = -x_mean / sxx;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = y[i] - r.intercept - r.slope * x[i];
    r.chi2 += weight(i) * d * d;
  }
  r.dof = n - 2;
  if (!weighted) {
    const double scale = r.chi2 / static_cast<double>(r.dof);
    r.var_slope *= scale;
    r.var_intercept *= scale;
    r.cov *= scale;
    r.scaled = true;
  }
  out = r;
  return true;
}

}  // namespace rotdiag
