#include "nlte/escape.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace nlte {

namespace {

// The sphere's series: 3 sum_k (-1)^k (k + 2) / (k + 3)! tau^k, for
// |tau| <= 1, summed to below a unit in the last place (at |tau| = 1 the
// 18th term is 3e-17 of the first).
constexpr int sphere_terms = 20;

// c_k = 3 (-1)^k (k + 2) / (k + 3)!
constexpr std::array<double, sphere_terms> sphere_coefficients = [] {
  std::array<double, sphere_terms> c{};
  double factorial = 6.0;
  for (int k = 0; k < sphere_terms; ++k) {
    if (k > 0) factorial *= static_cast<double>(k + 3);
    c[static_cast<std::size_t>(k)] =
        3.0 * static_cast<double>(k + 2) / factorial * (k % 2 == 0 ? 1.0 : -1.0);
  }
  return c;
}();

double sphere_series(double tau) {
  double sum = 0.0;
  for (std::size_t k = sphere_terms; k-- > 0;) sum = sum * tau + sphere_coefficients[k];
  return sum;
}

double sphere_series_slope(double tau) {
  double sum = 0.0;
  for (std::size_t k = sphere_terms; k-- > 1;)
    sum = sum * tau + static_cast<double>(k) * sphere_coefficients[k];
  return sum;
}

double sphere(double tau) {
  if (std::fabs(tau) <= 1.0) return sphere_series(tau);
  const double e = std::exp(-tau);
  const double t2 = tau * tau;
  // (3 / (2 tau^3)) (tau^2 - 2 + (2 tau + 2) e^-tau)
  return 1.5 * ((t2 - 2.0) + (2.0 * tau + 2.0) * e) / (t2 * tau);
}

double sphere_slope(double tau) {
  if (std::fabs(tau) <= 1.0) return sphere_series_slope(tau);
  const double e = std::exp(-tau);
  const double t2 = tau * tau;
  const double b = (t2 - 2.0) + (2.0 * tau + 2.0) * e;
  const double db = 2.0 * tau * (1.0 - e);
  return 1.5 * (db / (t2 * tau) - 3.0 * b / (t2 * t2));
}

// (1 - e^-x) / x, 1 at x = 0.
double escape_fraction(double x) {
  if (x == 0.0) return 1.0;
  return -std::expm1(-x) / x;
}

// Its derivative in x: (x e^-x - (1 - e^-x)) / x^2, from the series
// -1/2 + x/3 - x^2/8 + ... where the closed form cancels.
double escape_fraction_slope(double x) {
  if (std::fabs(x) < 1e-2) return -0.5 + x / 3.0 - x * x / 8.0 + x * x * x / 30.0;
  const double e = std::exp(-x);
  return (x * e + std::expm1(-x)) / (x * x);
}

constexpr double lvg_factor = 1.17;
const double two_sqrt_pi = 2.0 * std::sqrt(std::numbers::pi);

double lvg_thick(double tau) { return 1.0 / (tau * std::sqrt(std::log(tau / two_sqrt_pi))); }

// Where (1 - e^(-1.17 tau)) / (1.17 tau) = 1 / (tau sqrt(ln(tau / 2 sqrt pi))),
// by bisection between 13 and 15 (the difference changes sign once there).
double find_lvg_meeting() {
  double lo = 13.0, hi = 15.0;
  for (int i = 0; i < 200 && hi - lo > 0.0; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    if (escape_fraction(lvg_factor * mid) > lvg_thick(mid))
      hi = mid;  // beyond the meeting the thin form lies above
    else
      lo = mid;
  }
  return hi;
}

}  // namespace

double lvg_branch_point() {
  static const double point = find_lvg_meeting();
  return point;
}

double escape_probability(Geometry geometry, double tau) {
  if (tau < tau_floor) tau = tau_floor;
  switch (geometry) {
    case Geometry::sphere:
      return sphere(tau);
    case Geometry::lvg:
      if (tau > lvg_branch_point()) return lvg_thick(tau);
      return escape_fraction(lvg_factor * tau);
    case Geometry::slab:
      return escape_fraction(3.0 * tau);
  }
  return 1.0;
}

EscapeSlope escape_with_slope(Geometry geometry, double tau) {
  EscapeSlope r;
  r.beta = escape_probability(geometry, tau);
  if (tau < tau_floor) return r;  // held
  switch (geometry) {
    case Geometry::sphere:
      r.slope = sphere_slope(tau);
      break;
    case Geometry::lvg:
      if (tau > lvg_branch_point()) {
        const double l = std::log(tau / two_sqrt_pi);
        r.slope = -r.beta / tau * (1.0 + 0.5 / l);
      } else {
        r.slope = lvg_factor * escape_fraction_slope(lvg_factor * tau);
      }
      break;
    case Geometry::slab:
      r.slope = 3.0 * escape_fraction_slope(3.0 * tau);
      break;
  }
  return r;
}

}  // namespace nlte
