#include "lte/curve_of_growth.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace lte {

namespace {

// Up to this optical depth the power series is used; above it, the
// quadrature.
constexpr double series_limit = 2.0;

// The power series: G = sum over n >= 1 of (-1)^(n+1) tau^n / (n! sqrt(n)).
// For tau <= 2 the sum is at least tau / 2 and its terms fall below
// 1e-17 tau by n = 25; the largest term is under twice the sum, so
// rounding costs at most a few units in the last place.
constexpr int series_terms = 30;

struct SeriesCoefficients {
  std::array<double, series_terms + 1> c{};  // c[n] = 1 / (n! sqrt(n))
  SeriesCoefficients() {
    double factorial = 1.0;
    for (int n = 1; n <= series_terms; ++n) {
      factorial *= n;
      c[static_cast<std::size_t>(n)] = 1.0 / (factorial * std::sqrt(static_cast<double>(n)));
    }
  }
};

double growth_series(double tau) {
  static const SeriesCoefficients k;
  // Summed from the smallest term up, in pairs of opposite sign.
  std::array<double, series_terms + 1> term{};
  double power = 1.0;
  int last = series_terms;
  for (int n = 1; n <= series_terms; ++n) {
    power *= tau;
    term[static_cast<std::size_t>(n)] = power * k.c[static_cast<std::size_t>(n)];
    if (term[static_cast<std::size_t>(n)] < 1e-17 * tau) {
      last = n;
      break;
    }
  }
  double sum = 0.0;
  for (int n = last; n >= 1; --n)
    sum += (n % 2 == 1) ? term[static_cast<std::size_t>(n)] : -term[static_cast<std::size_t>(n)];
  return sum;
}

// Gauss-Legendre rule of `points` nodes on [-1, 1], found by Newton's
// method on the Legendre polynomial.
template <std::size_t points>
struct GaussLegendre {
  std::array<double, points> node{};
  std::array<double, points> weight{};
  GaussLegendre() {
    const auto n = static_cast<int>(points);
    for (std::size_t i = 0; i < points; ++i) {
      double x = std::cos(std::numbers::pi * (static_cast<double>(i) + 0.75) / (n + 0.5));
      double dp = 1.0;
      for (int iteration = 0; iteration < 100; ++iteration) {
        double p0 = 1.0;
        double p1 = x;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (x * p1 - p0) / (x * x - 1.0);
        const double step = p1 / dp;
        x -= step;
        if (std::fabs(step) < 1e-16) break;
      }
      node[i] = x;
      weight[i] = 2.0 / ((1.0 - x * x) * dp * dp);
    }
  }
};

// The quadrature.  With l = ln tau the integrand is 1 - exp(-exp(l - x^2)),
// a step from 1 down to 0 around x = sqrt(l).  In the variable s = x^2 - l
// it is the fixed shape g(s) = 1 - exp(-exp(-s)): 1 to within 1e-16 below
// s = -3.6, and below 1e-18 above s = 42.  The panels are the points
// x = sqrt(l + s) for the values of s below, so that they follow the step
// wherever it lies; below the first the integrand counts as 1.  Twelve
// nodes a panel keep the relative error below 1e-14 for every tau > 2
// (checked against 40-digit quadrature: tests/ltemodel).
constexpr std::array<double, 10> panel_edges_s = {-3.6, -2.4, -1.2, 0.0, 1.5,
                                                  3.5,  7.0,  13.0, 24.0, 42.0};

// From this optical depth on (l = 6), the integral is taken in s itself:
//   integral over x >= 0 = sqrt(l - 3.6) + integral of g(s) / (2 sqrt(l + s)) ds
// over the same panels.  There 1 / sqrt(l + s) is smooth on every panel,
// and g(s) at the nodes does not depend on tau: it is worked out once, and
// each tau costs a square root and a division a node.  Ten nodes a panel
// give a relative error near 1e-16.
constexpr double thick_limit = 403.4287934927351;  // e^6

template <std::size_t n>
struct ThickNodes {
  std::array<double, n> s{};
  std::array<double, n> c{};  // panel half-width x weight x g(s) / 2
};

constexpr std::size_t thick_points = 10;
constexpr std::size_t thick_nodes = (panel_edges_s.size() - 1) * thick_points;

const ThickNodes<thick_nodes>& thick_rule() {
  static const ThickNodes<thick_nodes> rule = [] {
    const GaussLegendre<thick_points> gl;
    ThickNodes<thick_nodes> r;
    std::size_t j = 0;
    for (std::size_t k = 1; k < panel_edges_s.size(); ++k) {
      const double half = 0.5 * (panel_edges_s[k] - panel_edges_s[k - 1]);
      const double mid = 0.5 * (panel_edges_s[k] + panel_edges_s[k - 1]);
      for (std::size_t i = 0; i < thick_points; ++i, ++j) {
        r.s[j] = mid + half * gl.node[i];
        r.c[j] = half * gl.weight[i] * -std::expm1(-std::exp(-r.s[j])) / 2.0;
      }
    }
    return r;
  }();
  return rule;
}

double growth_thick_ln(double l) {
  const ThickNodes<thick_nodes>& rule = thick_rule();
  double integral = std::sqrt(l + panel_edges_s[0]);
  for (std::size_t j = 0; j < thick_nodes; ++j) integral += rule.c[j] / std::sqrt(l + rule.s[j]);
  return 2.0 * std::numbers::inv_sqrtpi * integral;
}

double growth_quadrature(double tau) {
  constexpr std::size_t points = 12;
  static const GaussLegendre<points> rule;
  const double l = std::log(tau);
  const auto x_at = [l](double s) { return l + s > 0.0 ? std::sqrt(l + s) : 0.0; };
  double a = x_at(panel_edges_s[0]);
  double integral = a;  // where the integrand is 1
  for (std::size_t k = 1; k < panel_edges_s.size(); ++k) {
    const double b = x_at(panel_edges_s[k]);
    if (b <= a) continue;
    const double half = 0.5 * (b - a);
    const double mid = 0.5 * (a + b);
    double panel = 0.0;
    for (std::size_t i = 0; i < points; ++i) {
      const double x = mid + half * rule.node[i];
      panel += rule.weight[i] * -std::expm1(-std::exp(l - x * x));
    }
    integral += half * panel;
    a = b;
  }
  // The integral over x >= 0 is half the whole.
  return 2.0 * std::numbers::inv_sqrtpi * integral;
}

}  // namespace

double gaussian_growth(double tau0) {
  if (tau0 == 0.0) return 0.0;
  if (!(tau0 > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(tau0)) return tau0;
  if (tau0 <= series_limit) return growth_series(tau0);
  return tau0 < thick_limit ? growth_quadrature(tau0) : growth_thick_ln(std::log(tau0));
}

double gaussian_growth_ln(double ln_tau0) {
  if (ln_tau0 < 700.0) return gaussian_growth(std::exp(ln_tau0));
  return growth_thick_ln(ln_tau0);
}

}  // namespace lte
