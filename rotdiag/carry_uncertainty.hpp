// The diagram's straight line carried to the temperature and the column
// density.
//
//   T = -1 / b,   ln N = a + ln Q(T)
//
// to first order: dT/db = T^2, d lnN/da = 1, d lnN/db = (d ln Q/dT) T^2.
// So N's uncertainty includes how Q changes with T.
#pragma once

#include "lte/partition.hpp"
#include "rotdiag/straight_line_fit.hpp"

namespace rotdiag {

// Covariance of (ln N, T).
struct TemperatureColumnCovariance {
  double var_ln_n = 0;
  double cov = 0;
  double var_t = 0;
};

// d ln Q / dT at `t_k`, by a central difference of 1e-4 T either side (a
// table's knot then gets the mean of its two segments' slopes).
double ln_q_slope(const lte::Partition& partition, double t_k);

TemperatureColumnCovariance carry_uncertainty(const StraightLine& fit, double t_k,
                                              double ln_q_slope);

}  // namespace rotdiag
