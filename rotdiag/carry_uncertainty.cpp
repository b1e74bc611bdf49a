/*
 * Turns the covariance of a fitted intercept and slope into that of ln N and T, with the slope of
 * ln Q supplied by the caller.
 */
#include "rotdiag/carry_uncertainty.hpp"

namespace rotdiag {

double ln_q_slope(const lte::Partition& partition, double t_k) {
  const double h = 1e-4 * t_k;
  // At 100 K the two points are 99.99 and 100.01, so the divisor is 0.02.
  return (partition.at(t_k + h).ln_q - partition.at(t_k - h).ln_q) / (2.0 * h);
}

TemperatureColumnCovariance carry_uncertainty(const StraightLine& fit, double t_k,
                                              double ln_q_slope) {
  // J = [[1, q' T^2], [0, T^2]]; the covariance is J C J^T.
  const double t2 = t_k * t_k;
  const double j12 = ln_q_slope * t2;
  TemperatureColumnCovariance c;
  c.var_ln_n = fit.var_intercept + 2.0 * j12 * fit.cov + j12 * j12 * fit.var_slope;
  c.cov = t2 * fit.cov + j12 * t2 * fit.var_slope;
  c.var_t = t2 * t2 * fit.var_slope;
  return c;
}

}  // namespace rotdiag
