#include "rotdiag/straight_line_fit.hpp"

#include <algorithm>
#include <cmath>

namespace rotdiag {

bool fit_straight_line(std::span<const double> x, std::span<const double> y,
                       std::span<const double> sigma, StraightLine& out) {
  const std::size_t n = x.size();
  const bool weighted = !sigma.empty();
  if (n < (weighted ? 2u : 3u) || y.size() != n || (weighted && sigma.size() != n)) return false;
  // Sigmas so far from 1 that 1/sigma^2 would overflow or vanish in the
  // sums: the weights are taken relative to the smallest one's,
  // (unit / sigma)^2.  Others are weighted as they stand (unit 1).
  double unit = 1.0;
  if (weighted) {
    double least = sigma[0], most = sigma[0];
    for (std::size_t i = 1; i < n; ++i) {
      least = std::min(least, sigma[i]);
      most = std::max(most, sigma[i]);
    }
    if (least < 1e-100 || most > 1e100) unit = least;
  }
  const auto weight = [&](std::size_t i) {
    if (!weighted) return 1.0;
    const double ratio = unit / sigma[i];
    return ratio * ratio;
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
  r.var_slope = unit * unit / sxx;
  r.var_intercept = unit * unit * (1.0 / s + x_mean * x_mean / sxx);
  r.cov = -unit * unit * x_mean / sxx;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = (y[i] - r.intercept - r.slope * x[i]) / unit;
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
