// The fit recovers what made the spectrum: the HFX+ hyperfine triplet
// (the satellites' ratio gives the opacity, the peak then T_ex) made by
// the model plus seeded noise, refitted from the model file's starts;
// and its sigmas agree with the scatter of Monte-Carlo refits.
#include <gtest/gtest.h>

#include <cmath>

#include "fit/monte_carlo.hpp"
#include "ltefit_test_support.hpp"

namespace {

using ltefit_test::set_up;

// N, T_ex, v, width free; the starts and bounds a user would write.
const char* const hfx_model = R"(
[spectrum]
band = "93.1715:93.1760"
channel = 0.03

[[component]]
name = "clump"
file = "hfx.cat"
partition_table = "hfx_partition.txt"
column_cm2 = { start = 1e13, min = 1e10, max = 1e17 }
tex_k = { start = 6, min = 3, max = 100 }
vlsr_kms = { start = 0, min = -5, max = 5 }
fwhm_kms = { start = 1.0, min = 0.1, max = 5 }
)";

// The truth, in the order of the parameters: N, T_ex, v, width.
const std::vector<double> truth = {6e13, 10.0, 0.4, 0.7};
constexpr double noise_k = 0.3;  // a peak of 6.8 K: S/N 23

TEST(Recovery, WithinTwoSigmaInNineOfTenRealisations) {
  auto s = set_up(hfx_model);
  ASSERT_EQ(s->free.parameters.size(), 4u);
  const int realisations = 50;
  std::vector<int> within(4, 0);
  int converged = 0;
  for (int k = 0; k < realisations; ++k) {
    s->observe(truth, noise_k, 1000 + static_cast<std::uint64_t>(k));
    const fit::FitOutcome f = s->fit();
    if (!f.converged) {
      ADD_FAILURE() << "realisation " << k << ": " << f.why;
      continue;
    }
    ++converged;
    for (std::size_t j = 0; j < 4; ++j)
      if (std::fabs(f.values[j] - truth[j]) <= 2.0 * f.sigma[j]) ++within[j];
  }
  EXPECT_EQ(converged, realisations);
  for (std::size_t j = 0; j < 4; ++j)
    EXPECT_GE(within[j], 45) << s->free.parameters[j].name << ": " << within[j] << " of "
                             << realisations << " within 2 sigma";
}

TEST(Recovery, SigmasAgreeWithTheScatterOfRefits) {
  auto s = set_up(hfx_model);
  s->observe(truth, noise_k, 7);
  const fit::FitOutcome f = s->fit();
  ASSERT_TRUE(f.converged) << f.why;
  const fit::MonteCarlo mc = fit::run_monte_carlo(s->problem, f, 200, 11);
  EXPECT_EQ(mc.failed, 0);
  for (std::size_t j = 0; j < 4; ++j) {
    // N's sigma is linear in N, as the refits' standard deviation is.
    EXPECT_NEAR(mc.scatter[j] / f.sigma[j], 1.0, 0.2) << s->free.parameters[j].name;
    EXPECT_LT(mc.percentiles[j][0], mc.percentiles[j][1]);
    EXPECT_LT(mc.percentiles[j][1], mc.percentiles[j][2]);
  }
}

}  // namespace
