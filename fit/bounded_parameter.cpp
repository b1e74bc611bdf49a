/*
 * Maps a value between its bounds to the unbounded variable of the solver and back, and gives the
 * slopes of that mapping. For a log parameter the mapping works on ln(value), so `min` must be
 * above 0.
 */
#include "fit/bounded_parameter.hpp"

#include <algorithm>
#include <cmath>

namespace fit {

namespace {

// 1 / (1 + exp(-u)), without overflow for either sign of u.
double logistic(double u) {
  // Either branch takes exp of a number that is not positive, so the result of exp stays within 0
  // to 1.
  if (u >= 0) return 1.0 / (1.0 + std::exp(-u));
  const double e = std::exp(u);
  return e / (1.0 + e);
}

}  // namespace

double BoundedParameter::value(double u) const {
  const double lo = log ? std::log(min) : min;
  const double hi = log ? std::log(max) : max;
  double y = lo + (hi - lo) * logistic(u);
  if (y < lo) y = lo;
  if (y > hi) y = hi;
  // exp(ln max) may round above max.
  return log ? std::clamp(std::exp(y), min, max) : y;
}

// Inverts value(): the middle of the range gives ln(1) = 0, and a value on a bound gives an
// infinity.
double BoundedParameter::internal(double v) const {
  const double lo = log ? std::log(min) : min;
  const double hi = log ? std::log(max) : max;
  const double y = log ? std::log(v) : v;
  return std::log((y - lo) / (hi - y));
}

double BoundedParameter::scaled_derivative(double u) const {
  const double lo = log ? std::log(min) : min;
  const double hi = log ? std::log(max) : max;
  const double s = logistic(u);
  return (hi - lo) * s * (1.0 - s);
}

double BoundedParameter::derivative(double u) const {
  const double d = scaled_derivative(u);
  return log ? value(u) * d : d;
}

}  // namespace fit
