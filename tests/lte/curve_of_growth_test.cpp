// The curve of growth G(tau0): against 40-digit quadrature, and its thin
// and thick limits.
#include "lte/curve_of_growth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "lte_test_support.hpp"
#include "support/process.hpp"

namespace {

using lte_test::close;


// growth_reference.txt is written by growth_reference.py (mpmath, 40
// digits), from tau0 = 1e-12 to 1e300, with points on both sides of the
// change from the series to the quadrature at tau0 = 2.
TEST(CurveOfGrowth, MatchesFortyDigitQuadratureEverywhere) {
  std::istringstream in(testsupport::read_file(std::filesystem::path(LTE_FIXTURES) / "growth_reference.txt"));
  double tau = 0;
  double expected = 0;
  int n = 0;
  while (in >> tau >> expected) {
    EXPECT_TRUE(close(lte::gaussian_growth(tau), expected, 2e-14)) << "tau0 = " << tau;
    ++n;
  }
  EXPECT_EQ(n, 35);
}

// Thin: G -> tau0, i.e. W -> 1.0645 dv T_R, with T_R = dJ (1 - exp(-tau0)):
// G / (1 - exp(-tau0)) = 1 + (1/2 - 1/(2 sqrt 2)) tau0 + ...
TEST(CurveOfGrowth, ThinLimitIsTheGaussianArea) {
  for (const double tau : {1e-300, 1e-12, 1e-8, 1e-5, 1e-3}) {
    const double ratio = lte::gaussian_growth(tau) / -std::expm1(-tau);
    EXPECT_NEAR(ratio - 1.0, (0.5 - 0.5 / std::numbers::sqrt2) * tau, tau * tau + 1e-15)
        << "tau0 = " << tau;
  }
}

// Thick: G grows like 2 sqrt(ln tau0 / pi), and not like the 1 that
// 1.0645 dv T_R would give: G / (2 sqrt(ln tau0 / pi)) = 1 + gamma / (2
// ln tau0) + O(1 / ln^2 tau0), gamma being Euler's constant.
TEST(CurveOfGrowth, ThickLinesGrowLikeTheRootOfLnTau) {
  for (const double tau : {1e4, 1e8, 1e20, 1e50, 1e100, 1e300}) {
    const double l = std::log(tau);
    const double ratio = lte::gaussian_growth(tau) / (2.0 * std::sqrt(l / std::numbers::pi));
    EXPECT_NEAR(ratio - 1.0, std::numbers::egamma / (2.0 * l), 0.3 / (l * l)) << "tau0 = " << tau;
  }
}

// The series ends at tau0 = 2 and the quadrature in s takes over from the
// one in x at tau0 = e^6.
TEST(CurveOfGrowth, RisesSmoothlyThroughEachChangeOfMethod) {
  for (const double change : {2.0, std::exp(6.0)}) {
    double previous = 0.0;
    for (double tau = 0.95 * change; tau < 1.05 * change; tau += 0.0005 * change) {
      const double g = lte::gaussian_growth(tau);
      EXPECT_GT(g, previous) << "tau0 = " << tau;
      previous = g;
    }
    const double below = lte::gaussian_growth(std::nextafter(change, 0.0));
    const double above = lte::gaussian_growth(std::nextafter(change, 1e300));
    EXPECT_TRUE(close(above, below, 1e-14)) << "tau0 = " << change;
  }
}

TEST(CurveOfGrowth, ZeroInfiniteAndUndefinedDepths) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(lte::gaussian_growth(0.0), 0.0);
  EXPECT_EQ(lte::gaussian_growth(inf), inf);
  EXPECT_TRUE(std::isnan(lte::gaussian_growth(-1.0)));
  EXPECT_TRUE(std::isnan(lte::gaussian_growth(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isfinite(lte::gaussian_growth(std::numeric_limits<double>::max())));
}

}  // namespace
