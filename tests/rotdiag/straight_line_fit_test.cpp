// The closed-form weighted straight line, on a hand-made three-point case
// worked out in exact fractions, and the diagram built on it: T, N and
// their covariance carried through Q(T).
#include "rotdiag/straight_line_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lte/line.hpp"
#include "rotdiag/diagram_fit.hpp"
#include "rotdiag_test_support.hpp"

namespace {

using rotdiag_test::close;

// x = 10, 20, 40; y = -1, -2, -3; sigma = 0.1, 0.2, 0.1.  In fractions
// (sums S = 300, Sx = 6250, Sxx = 175000, and so on):
//   a = -16/41, b = -27/410, var a = 18/1025, var b = 9/410000,
//   cov = -11/20500, chi2 = 100/41.
// With equal weights: a = -1/2, b = -9/140, chi2 = 1/14, and the
// covariance scaled by chi2/1: var a = 3/28, var b = 3/19600, cov = -1/280.
const std::vector<double> x = {10.0, 20.0, 40.0};
const std::vector<double> y = {-1.0, -2.0, -3.0};
const std::vector<double> sigma = {0.1, 0.2, 0.1};

TEST(StraightLineFit, HandMadeThreePoints) {
  struct Case {
    const char* name;
    std::vector<double> sigma;
    double a, b, var_a, var_b, cov, chi2;
    bool scaled;
  };
  const Case cases[] = {
      {"weighted", sigma, -16.0 / 41, -27.0 / 410, 18.0 / 1025, 9.0 / 410000, -11.0 / 20500,
       100.0 / 41, false},
      {"equal weights", {}, -0.5, -9.0 / 140, 3.0 / 28, 3.0 / 19600, -1.0 / 280, 1.0 / 14, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rotdiag::StraightLine f;
    ASSERT_TRUE(rotdiag::fit_straight_line(x, y, c.sigma, f));
    EXPECT_TRUE(close(f.intercept, c.a, 1e-14));
    EXPECT_TRUE(close(f.slope, c.b, 1e-14));
    EXPECT_TRUE(close(f.var_intercept, c.var_a, 1e-13));
    EXPECT_TRUE(close(f.var_slope, c.var_b, 1e-13));
    EXPECT_TRUE(close(f.cov, c.cov, 1e-13));
    EXPECT_TRUE(close(f.chi2, c.chi2, 1e-13));
    EXPECT_EQ(f.dof, 1u);
    EXPECT_EQ(f.scaled, c.scaled);
  }
}

// Far from x = 0 (energies of thousands of K, a shallow slope) the sums
// about the mean keep the answer.
TEST(StraightLineFit, FarFromTheOriginLosesNothing) {
  std::vector<double> xs, ys;
  for (const double xi : x) {
    xs.push_back(xi + 1e6);
    ys.push_back(5.0 - 1e-3 * (xi + 1e6));
  }
  rotdiag::StraightLine f;
  ASSERT_TRUE(rotdiag::fit_straight_line(xs, ys, sigma, f));
  EXPECT_TRUE(close(f.slope, -1e-3, 1e-9));
  EXPECT_NEAR(f.chi2, 0.0, 1e-12);
}

TEST(StraightLineFit, RefusesWhatHasNoSlope) {
  rotdiag::StraightLine f;
  const std::vector<double> same = {20.0, 20.0, 20.0};
  EXPECT_FALSE(rotdiag::fit_straight_line(same, y, sigma, f));
  // Without sigma three points at least; with sigma two.
  const std::vector<double> two_x = {10.0, 20.0}, two_y = {1.0, 0.0}, two_s = {0.1, 0.1};
  EXPECT_FALSE(rotdiag::fit_straight_line(two_x, two_y, {}, f));
  ASSERT_TRUE(rotdiag::fit_straight_line(two_x, two_y, two_s, f));
  EXPECT_EQ(f.dof, 0u);
  EXPECT_TRUE(close(f.slope, -0.1, 1e-15));
}

// The same three points as lines of a molecule: upper levels at 10, 20
// and 40 K above a ground level, each line's W made so that ln(N_u/g_u)
// is 30 + y (no background), sigma_W = W sigma.  The diagram gives
// T = -1/b = 410/27 K, ln N = a + 30 + ln Q(T), var T = T^4 var b, and
// var ln N = var a + 2 j cov + j^2 var b with j = T^2 d ln Q/dT, here
// worked out from the level sum by hand.
TEST(DiagramFit, HandMadeThreeLines) {
  molfile::Model m;
  const double energy[] = {0.0, 10.0, 20.0, 40.0};
  const double weight[] = {1.0, 3.0, 5.0, 7.0};
  for (int i = 0; i < 4; ++i) m.levels.push_back({energy[i], weight[i]});
  for (std::size_t i = 1; i < 4; ++i) {
    molfile::ModelLine l;
    l.freq_hz = 1e11 * static_cast<double>(i);
    l.el_k = 0.0;
    l.eu_k = energy[i];
    l.gu = weight[i];
    l.a = 1e-5;
    l.upper = static_cast<int>(i) + 1;
    l.lower = 1;
    m.lines.push_back(l);
  }
  const lte::Partition partition(m);
  rotdiag::Problem p;
  p.model = &m;
  p.partition = &partition;
  p.background_k = 0.0;
  p.with_sigma = true;
  for (std::size_t i = 0; i < 3; ++i) {
    const double w = m.lines[i].gu * std::exp(30.0 + y[i]) / lte::upper_column_per_w(m.lines[i]);
    p.lines.push_back({i, w, w * sigma[i], static_cast<int>(i) + 2, {}});
  }
  const rotdiag::Fit f = rotdiag::fit_diagram(p, rotdiag::Method::diagram);
  ASSERT_EQ(f.status, rotdiag::FitStatus::done) << f.why;
  EXPECT_EQ(f.iterations, 1);
  const double t = 410.0 / 27.0;
  double q = 0.0, qe = 0.0;
  for (int i = 0; i < 4; ++i) {
    q += weight[i] * std::exp(-energy[i] / t);
    qe += weight[i] * energy[i] * std::exp(-energy[i] / t);
  }
  const double j = qe / q;  // T^2 d ln Q/dT = <E>
  EXPECT_TRUE(close(f.t_k, t, 1e-13));
  EXPECT_TRUE(close(f.ln_n, -16.0 / 41 + 30.0 + std::log(q), 1e-13));
  EXPECT_TRUE(close(f.var_t, t * t * t * t * 9.0 / 410000, 1e-12));
  EXPECT_TRUE(close(f.var_ln_n, 18.0 / 1025 + 2.0 * j * -11.0 / 20500 + j * j * 9.0 / 410000,
                    1e-7));
  EXPECT_TRUE(close(f.cov_ln_n_t, t * t * (-11.0 / 20500) + j * t * t * 9.0 / 410000, 1e-7));
  EXPECT_TRUE(close(f.chi2, 100.0 / 41, 1e-12));
  // Residuals in sigma: the weighted residuals' squares add up to chi2.
  double chi2 = 0.0;
  for (const rotdiag::LineFit& lf : f.lines) chi2 += lf.residual * lf.residual;
  EXPECT_TRUE(close(chi2, 100.0 / 41, 1e-12));
}

}  // namespace
