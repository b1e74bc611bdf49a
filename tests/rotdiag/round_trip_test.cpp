// Round trips: carbon monoxide's seven lines (examples/co.lamda) made with
// the line model at a known N and T, fitted back by each method.  The
// figures the README and the manual page quote are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "lte/line.hpp"
#include "rotdiag/fit_method.hpp"
#include "rotdiag_test_support.hpp"

namespace {

using rotdiag::FitStatus;
using rotdiag::Method;
using rotdiag_test::close;
using rotdiag_test::Measured;

constexpr double tex = 25.0;
constexpr double width = 1.0;

double column_of(const rotdiag::Fit& f) { return std::exp(f.ln_n); }

double largest_tau(const Measured& m, double column) {
  const lte::PartitionValue q = m.partition.at(tex);
  double largest = 0.0;
  for (const molfile::ModelLine& l : m.model.lines)
    largest = std::max(largest, lte::line_at(l, q, tex, column, {width, 0.0}).tau);
  return largest;
}

// N = 1e10: every line is thin (tau0 below 2e-6).  The diagram gives N
// and T back to 1e-5 without a background, and against the background
// (its factor iterated in T), with sigma_W or without.
TEST(RoundTrip, ThinLinesByTheDiagram) {
  const double column = 1e10;
  for (const double background : {0.0, 2.725}) {
    for (const double relative_sigma : {0.0, 0.05}) {
      SCOPED_TRACE(::testing::Message() << "T_bg " << background << ", sigma " << relative_sigma);
      const Measured m(rotdiag_test::co_model(), column, tex, width, background, relative_sigma);
      ASSERT_LT(largest_tau(m, column), 2e-6);
      const rotdiag::Fit f = rotdiag::fit_method(m.problem, Method::diagram);
      ASSERT_EQ(f.status, FitStatus::done) << f.why;
      EXPECT_TRUE(close(f.t_k, tex, 1e-5));
      EXPECT_TRUE(close(column_of(f), column, 1e-5));
      EXPECT_TRUE(f.converged);
      EXPECT_EQ(f.used, 7u);
      // One pass without a background; with one, passes until T settles.
      if (background == 0.0) {
        EXPECT_EQ(f.iterations, 1);
      } else {
        EXPECT_GT(f.iterations, 2);
      }
    }
  }
}

// N = 1e16: the lowest lines have tau0 near 1.  The thin diagram reads
// them low, the more so the lower they lie, and comes out with T high by
// 3.8 % and N low by 22 %; the opacity correction puts both right to
// 1e-4, in about twenty passes.
TEST(RoundTrip, ModeratelyThickLinesBiasTheDiagramAndTheCorrectionRemovesIt) {
  const double column = 1e16;
  const Measured m(rotdiag_test::co_model(), column, tex, width, 2.725, 0.05);
  ASSERT_GT(largest_tau(m, column), 1.0);
  const rotdiag::Fit diagram = rotdiag::fit_method(m.problem, Method::diagram);
  ASSERT_EQ(diagram.status, FitStatus::done) << diagram.why;
  const double t_bias = diagram.t_k / tex - 1.0;
  const double n_bias = column_of(diagram) / column - 1.0;
  std::cout << "diagram at N = 1e16: T off by " << t_bias << ", N off by " << n_bias << "\n";
  EXPECT_GT(t_bias, 0.03);
  EXPECT_LT(t_bias, 0.045);
  EXPECT_LT(n_bias, -0.2);
  EXPECT_GT(n_bias, -0.25);

  const rotdiag::Fit opacity = rotdiag::fit_method(m.problem, Method::opacity);
  ASSERT_EQ(opacity.status, FitStatus::done) << opacity.why;
  std::cout << "opacity at N = 1e16: " << opacity.iterations << " passes, T off by "
            << opacity.t_k / tex - 1.0 << ", N off by " << column_of(opacity) / column - 1.0
            << "\n";
  EXPECT_TRUE(close(opacity.t_k, tex, 1e-4));
  EXPECT_TRUE(close(column_of(opacity), column, 1e-4));
  EXPECT_GT(opacity.iterations, 5);
  for (const rotdiag::LineFit& lf : opacity.lines) EXPECT_FALSE(std::isnan(lf.tau));
}

// N = 1e18 and beyond (tau0 of 100 to 1e6): the exact fit gives N and T
// back to 1e-4; the diagram is useless there (N low by 96 %).  With the
// exact correction (not the peak form) the opacity iteration settles
// too, slowly: hundreds of passes, as each pass moves a saturated line's
// tau0 only by a fraction d ln G / d ln tau0 of the way.
TEST(RoundTrip, SaturatedLinesByTheExactFitAndByTheCorrection) {
  for (const double column : {1e18, 1e22}) {
    SCOPED_TRACE(::testing::Message() << "N " << column);
    const Measured m(rotdiag_test::co_model(), column, tex, width, 2.725, 0.05);
    ASSERT_GT(largest_tau(m, column), 100.0);
    const rotdiag::Fit lte = rotdiag::fit_method(m.problem, Method::lte);
    ASSERT_EQ(lte.status, FitStatus::done) << lte.why;
    EXPECT_TRUE(close(lte.t_k, tex, 1e-4));
    EXPECT_TRUE(close(column_of(lte), column, 1e-4));
    EXPECT_NEAR(lte.chi2, 0.0, 1e-12);

    const rotdiag::Fit diagram = rotdiag::fit_method(m.problem, Method::diagram);
    EXPECT_LT(column_of(diagram), 0.05 * column);

    const rotdiag::Fit opacity = rotdiag::fit_method(m.problem, Method::opacity);
    ASSERT_EQ(opacity.status, FitStatus::done) << opacity.why;
    std::cout << "opacity at N = " << column << ": " << opacity.iterations
              << " passes, T off by " << opacity.t_k / tex - 1.0 << ", N off by "
              << column_of(opacity) / column - 1.0 << "\n";
    EXPECT_TRUE(close(opacity.t_k, tex, 1e-4));
    EXPECT_TRUE(close(column_of(opacity), column, 1e-4));
    EXPECT_GT(opacity.iterations, 100);
  }
}

// Without sigma and with exact W the scatter is nil: so are the scaled
// uncertainties; the lines are used as they stand.
TEST(RoundTrip, WithoutSigmaTheScatterGivesTheUncertainty) {
  const Measured m(rotdiag_test::co_model(), 1e10, tex, width, 0.0, 0.0);
  for (const Method method : {Method::diagram, Method::lte}) {
    const rotdiag::Fit f = rotdiag::fit_method(m.problem, method);
    ASSERT_EQ(f.status, FitStatus::done) << f.why;
    EXPECT_TRUE(f.scaled);
    EXPECT_EQ(f.dof, 5u);
    EXPECT_LT(std::sqrt(f.var_t), 1e-4);
  }
}

}  // namespace
