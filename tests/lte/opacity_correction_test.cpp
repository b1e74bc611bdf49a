// The opacity correction C_tau = tau0 / G(tau0) against its definition as
// an integral over the line, its limits, and the slope of ln G.
#include "lte/opacity_correction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "lte/curve_of_growth.hpp"
#include "lte_test_support.hpp"

namespace {

using lte_test::close;

// tau0 1.0645 dv / integral of (1 - exp(-tau(v))) dv for dv = 1, by the
// trapezoid rule on a fine grid (exact to rounding for a smooth function
// that dies away: the error falls exponentially with the step).
double correction_by_integral(double tau0) {
  const double half_span = 12.0;
  const int steps = 24000;
  const double h = 2.0 * half_span / steps;
  double sum = 0.0;
  for (int i = 0; i <= steps; ++i) {
    const double v = -half_span + i * h;
    const double tau = tau0 * std::exp(-4.0 * std::numbers::ln2 * v * v);
    const double f = -std::expm1(-tau);
    sum += (i == 0 || i == steps) ? 0.5 * f : f;
  }
  const double area = std::sqrt(std::numbers::pi / (4.0 * std::numbers::ln2));
  return tau0 * area / (sum * h);
}

TEST(OpacityCorrection, IsTheIntegralDefinition) {
  for (const double tau0 : {1e-3, 0.3, 1.0, 2.0, 5.0, 40.0, 1e3, 1e6}) {
    EXPECT_TRUE(close(lte::opacity_correction(tau0), correction_by_integral(tau0), 1e-11))
        << "tau0 = " << tau0;
    EXPECT_TRUE(close(lte::opacity_correction_ln(std::log(tau0)), lte::opacity_correction(tau0),
                      1e-14));
  }
}

TEST(OpacityCorrection, Limits) {
  EXPECT_EQ(lte::opacity_correction(0.0), 1.0);
  EXPECT_EQ(lte::opacity_correction_ln(-std::numeric_limits<double>::infinity()), 1.0);
  EXPECT_TRUE(std::isnan(lte::opacity_correction(-1.0)));
  EXPECT_TRUE(std::isnan(lte::opacity_correction(std::numeric_limits<double>::quiet_NaN())));
  // Thin: 1 + tau0 / (2 sqrt 2) + O(tau0^2).
  for (const double tau0 : {1e-12, 1e-8, 1e-5}) {
    EXPECT_NEAR(lte::opacity_correction(tau0) - 1.0, tau0 / (2.0 * std::numbers::sqrt2),
                tau0 * tau0 + 4e-16);
  }
  // Far beyond a double's range: finite ln, infinite correction.
  EXPECT_TRUE(std::isinf(lte::opacity_correction_ln(1000.0)));
  // The peak form tau0 / (1 - exp(-tau0)) overcorrects a saturated line.
  for (const double tau0 : {3.0, 10.0, 100.0})
    EXPECT_LT(lte::opacity_correction(tau0), tau0 / -std::expm1(-tau0));
}

// d ln G / d ln tau0 against the derivative of G's power series
// (G' = sum of (-1)^(n+1) tau^(n-1) / ((n-1)! sqrt n)) and the thick
// asymptote 1/(2l) - gamma/(2 l^2), l = ln tau0.
TEST(OpacityCorrection, GrowthLogSlope) {
  EXPECT_EQ(lte::growth_log_slope(-std::numeric_limits<double>::infinity()), 1.0);
  for (const double tau0 : {1e-6, 0.1, 0.5, 1.0, 2.0}) {
    double derivative = 0.0;
    double term = 1.0;  // tau^(n-1) / (n-1)!
    for (int n = 1; n < 60; ++n) {
      derivative += ((n % 2 == 1) ? term : -term) / std::sqrt(static_cast<double>(n));
      term *= tau0 / n;
    }
    const double expected = tau0 * derivative / lte::gaussian_growth(tau0);
    EXPECT_TRUE(close(lte::growth_log_slope(std::log(tau0)), expected, 1e-8))
        << "tau0 = " << tau0;
  }
  for (const double l : {std::log(1e50), std::log(1e300), 2000.0}) {
    const double expected = 1.0 / (2.0 * l) - std::numbers::egamma / (2.0 * l * l);
    EXPECT_TRUE(close(lte::growth_log_slope(l), expected, 1e-3)) << "ln tau0 = " << l;
  }
}

}  // namespace
