// What the fit refuses to call an answer: a blend of two CO components
// fitted (six values) as an answer; T_ex and N free on one thin line
// (only their product is seen) as unconstrained; a T_ex whose truth lies
// beyond its max as stopped at a bound; a fit out of evaluations as not
// converged - none of these with a sigma.
#include <gtest/gtest.h>

#include <cmath>

#include "ltefit_test_support.hpp"

namespace {

using ltefit_test::set_up;

const char* const co_blend = R"(
[spectrum]
band = "115.2685:115.2740"
channel = 0.05

[[component]]
name = "near"
file = "co.lamda"
tex_k = 15
column_cm2 = { start = 1e16, min = 1e12, max = 1e19 }
vlsr_kms = { start = -2, min = -8, max = 8 }
fwhm_kms = { start = 1.5, min = 0.2, max = 6 }

[[component]]
name = "far"
file = "co.lamda"
tex_k = { same_as = "near" }
column_cm2 = { start = 1e16, min = 1e12, max = 1e19 }
vlsr_kms = { start = 2, min = -8, max = 8 }
fwhm_kms = { start = 1.5, min = 0.2, max = 6 }
)";

TEST(Verdict, TwoComponentBlendIsRecovered) {
  auto s = set_up(co_blend);
  ASSERT_EQ(s->free.parameters.size(), 6u);
  ASSERT_EQ(s->free.ties.size(), 1u);
  const std::vector<double> truth = {2e15, -1.0, 1.2, 6e14, 1.5, 2.0};
  s->observe(truth, 0.05, 3);
  const fit::FitOutcome f = s->fit();
  ASSERT_TRUE(f.converged) << f.why;
  for (std::size_t j = 0; j < truth.size(); ++j)
    EXPECT_LE(std::fabs(f.values[j] - truth[j]), 3.0 * f.sigma[j])
        << s->free.parameters[j].name << " " << f.values[j] << " +- " << f.sigma[j];
  EXPECT_NEAR(f.chi2_red(), 1.0, 0.4);
  ASSERT_EQ(f.correlation.rows(), 6);
  EXPECT_DOUBLE_EQ(f.correlation(2, 2), 1.0);
}

TEST(Verdict, TemperatureOnOneThinLineIsUnconstrained) {
  auto s = set_up(R"(
[spectrum]
band = "115.2690:115.2735"
channel = 0.05

[[component]]
file = "co.lamda"
column_cm2 = { start = 1e13, min = 1e10, max = 1e18 }
tex_k = { start = 20, min = 3, max = 300 }
fwhm_kms = 1.5
)");
  s->observe({2e13, 30.0}, 0.002, 5);
  const fit::FitOutcome f = s->fit();
  EXPECT_FALSE(f.converged);
  EXPECT_TRUE(f.unconstrained[0] || f.unconstrained[1] || f.bounds[1] != fit::BoundHit::none)
      << f.why;
  EXPECT_TRUE(std::isnan(f.sigma[0]) && std::isnan(f.sigma[1]));
  EXPECT_EQ(f.covariance.size(), 0);
}

TEST(Verdict, ATemperatureBeyondItsMaxStopsAtTheBound) {
  auto s = set_up(R"(
[spectrum]
band = "93.1715:93.1760"
channel = 0.03

[[component]]
file = "hfx.cat"
partition_table = "hfx_partition.txt"
column_cm2 = { start = 1e13, min = 1e10, max = 1e17 }
tex_k = { start = 4, min = 3, max = 5 }
vlsr_kms = 0.4
fwhm_kms = 0.7
)");
  s->observe({6e13, 10.0}, 0.05, 9);
  const fit::FitOutcome f = s->fit();
  EXPECT_FALSE(f.converged);
  EXPECT_EQ(f.bounds[1], fit::BoundHit::upper) << f.why;
  EXPECT_NE(f.why.find("bound"), std::string::npos) << f.why;
  EXPECT_TRUE(std::isnan(f.sigma[1]));
}

TEST(Verdict, OutOfEvaluationsIsNotConverged) {
  auto s = set_up(co_blend);
  s->observe({2e15, -1.0, 1.2, 6e14, 1.5, 2.0}, 0.05, 3);
  for (const long budget : {1L, 10L, 40L}) {
    s->problem.max_evaluations = budget;
    const fit::FitOutcome f = s->fit();
    EXPECT_FALSE(f.converged) << budget;
    EXPECT_NE(f.why.find("evaluations"), std::string::npos) << f.why;
    EXPECT_TRUE(std::isnan(f.sigma[0]));
  }
}

}  // namespace
