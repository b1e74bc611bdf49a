// A fitted number kept inside its bounds by a change of variable: the
// solver moves u freely over the real line, and the value is
//
//   y = ylo + (yhi - ylo) / (1 + exp(-u)),   value = y, or exp(y) on a log scale,
//
// with y the value (or its logarithm) and ylo, yhi the bounds on that
// scale.  A value can come as close to a bound as it likes but never
// cross it; a fit that ends with |u| beyond `edge` stopped at a bound.
#pragma once

#include <string>

namespace fit {

struct BoundedParameter {
  std::string name;  // "tex_k(warm)": the key and whose it is
  std::string unit;  // "K", "cm-2", "km/s"
  double min = 0, max = 0;  // the bounds of the value
  bool log = false;         // fitted as ln(value): column densities
  double start = 0;

  // The value at u, and u at a value strictly inside the bounds.
  double value(double u) const;
  double internal(double value) const;
  // d value / d u at u.
  double derivative(double u) const;
  // The scale the value is fitted on (ln(value) for a log parameter) and
  // d(that scale)/du: the covariance of a log parameter is that of ln N.
  double scaled_derivative(double u) const;
};

// |u| beyond this: the value lies within 10^-6 of its range from a bound.
inline constexpr double edge = 13.8;

}  // namespace fit
