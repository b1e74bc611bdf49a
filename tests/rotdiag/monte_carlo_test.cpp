// The covariance of each method against 10^4 redraws of the measured W.
#include "rotdiag/monte_carlo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "rotdiag/fit_method.hpp"
#include "rotdiag_test_support.hpp"

namespace {

using rotdiag::FitStatus;
using rotdiag::Method;
using rotdiag_test::close;
using rotdiag_test::Measured;

TEST(Percentile, InterpolatesBetweenNeighbours) {
  const std::vector<double> v = {1.0, 2.0, 4.0, 8.0, 16.0};
  EXPECT_EQ(rotdiag::percentile(v, 0.0), 1.0);
  EXPECT_EQ(rotdiag::percentile(v, 0.5), 4.0);
  EXPECT_EQ(rotdiag::percentile(v, 1.0), 16.0);
  EXPECT_DOUBLE_EQ(rotdiag::percentile(v, 0.16), 1.64);
  EXPECT_TRUE(std::isnan(rotdiag::percentile({}, 0.5)));
}

// sigma(T) and sigma(ln N) from the covariance against half the range
// from the 16th to the 84th percentile of `draws` redraws of W (sigma_W 5 %
// of W), and the median against the fit.  ln N, not N: the fit's
// parameter is ln N, and for saturated lines N's distribution is far
// from symmetric (sigma(ln N) near 0.7 for the LTE fit at 1e18).
void expect_agreement(Method method, double column, int draws) {
  const Measured m(rotdiag_test::co_model(), column, 25.0, 1.0, 2.725, 0.05);
  const rotdiag::Fit f = rotdiag::fit_method(m.problem, method);
  ASSERT_EQ(f.status, FitStatus::done) << f.why;
  const rotdiag::MonteCarlo mc = rotdiag::run_monte_carlo(m.problem, f, draws, 1);
  EXPECT_EQ(mc.draws, draws);
  EXPECT_EQ(mc.failed, 0);
  EXPECT_EQ(mc.left_out, 0);
  const double sigma_t = std::sqrt(f.var_t);
  const double sigma_ln_n = std::sqrt(f.var_ln_n);
  const double mc_t = (mc.t_k[2] - mc.t_k[0]) / 2.0;
  const double mc_ln_n = (std::log(mc.n_cm2[2]) - std::log(mc.n_cm2[0])) / 2.0;
  std::cout << rotdiag::method_name(method) << " at N = " << column << ": sigma T " << sigma_t
            << " against " << mc_t << " (" << mc_t / sigma_t - 1.0 << "), sigma ln N "
            << sigma_ln_n << " against " << mc_ln_n << " (" << mc_ln_n / sigma_ln_n - 1.0
            << ")\n";
  EXPECT_TRUE(close(mc_t, sigma_t, 0.1));
  EXPECT_TRUE(close(mc_ln_n, sigma_ln_n, 0.1));
  EXPECT_LT(std::fabs(mc.t_k[1] - f.t_k), 0.2 * sigma_t);
  EXPECT_LT(std::fabs(std::log(mc.n_cm2[1]) - f.ln_n), 0.2 * sigma_ln_n);
}

// Thin lines, 10^4 redraws.
TEST(MonteCarlo, DiagramAgreesWithTheCovariance) {
  expect_agreement(Method::diagram, 1e10, 10000);
}

// tau0 up to 1.1: the correction's weights follow d ln G / d ln tau0.
TEST(MonteCarlo, OpacityAgreesWithTheCovariance) {
  expect_agreement(Method::opacity, 1e16, 10000);
}

// tau0 up to 110.  2000 redraws (each an iterative fit of the exact
// model): half the 16th-84th range is then known to about 3 %.
TEST(MonteCarlo, LteAgreesWithTheCovariance) { expect_agreement(Method::lte, 1e18, 2000); }

// A redraw that puts a line of the diagram at W <= 0 is counted and left
// out; the same seed gives the same redraws.
TEST(MonteCarlo, CountsRedrawsWithWBelowZero) {
  const Measured m(rotdiag_test::co_model(), 1e10, 25.0, 1.0, 0.0, 0.6);
  const rotdiag::Fit f = rotdiag::fit_method(m.problem, Method::diagram);
  ASSERT_EQ(f.status, FitStatus::done) << f.why;
  const rotdiag::MonteCarlo a = rotdiag::run_monte_carlo(m.problem, f, 2000, 7);
  const rotdiag::MonteCarlo b = rotdiag::run_monte_carlo(m.problem, f, 2000, 7);
  // P(W <= 0) = P(z < -1/0.6) = 0.048 a line, for seven lines: 29 % a redraw.
  EXPECT_GT(a.left_out, 400);
  EXPECT_LT(a.left_out, 750);
  EXPECT_EQ(a.fitted() + a.left_out + a.failed, 2000);
  EXPECT_EQ(a.left_out, b.left_out);
  EXPECT_EQ(a.t_k, b.t_k);
}

}  // namespace
