// The thin formula for N_u against line_at() turned round: exact for thin
// lines at any background; thick lines come out low by G(tau0) / tau0,
// which the opacity correction puts right.
#include "lte/thin_column.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lte/line.hpp"
#include "lte/opacity_correction.hpp"
#include "lte/partition.hpp"
#include "lte/radiation.hpp"
#include "lte_test_support.hpp"
#include "physics/constants.hpp"

namespace {

using lte_test::close;

// Carbon monoxide J = 0 .. 4 with its first three lines: measured
// frequencies, A in s-1, and level energies that agree with the
// frequencies (h nu / k), as they do in a good file.
molfile::Model small_co() {
  molfile::Model m;
  m.kind = molfile::FileKind::lamda;
  const double a[] = {7.203e-08, 6.910e-07, 2.497e-06};
  const double f[] = {115.2712018e9, 230.5380000e9, 345.7959899e9};
  double energy = 0.0;
  m.levels.push_back({0.0, 1.0});
  for (int j = 1; j <= 3; ++j) {
    const auto u = static_cast<std::size_t>(j);
    molfile::ModelLine l;
    l.freq_hz = f[u - 1];
    l.el_k = energy;
    energy += f[u - 1] * phys::si::kelvin_per_hz;
    l.eu_k = energy;
    l.gu = 2.0 * j + 1.0;
    l.a = a[u - 1];
    l.upper = j + 1;
    l.lower = j;
    m.lines.push_back(l);
    m.levels.push_back({energy, l.gu});
  }
  m.levels.push_back({energy + 461.0407682e9 * phys::si::kelvin_per_hz, 9.0});
  return m;
}

TEST(ThinColumn, BackgroundFactor) {
  const double nu = 230.538e9;
  EXPECT_EQ(lte::background_factor(nu, 20.0, 0.0), 1.0);
  const double j = lte::radiation_temperature(nu, 20.0);
  const double jbg = lte::radiation_temperature(nu, 2.725);
  EXPECT_TRUE(close(lte::background_factor(nu, 20.0, 2.725), j / (j - jbg), 1e-15));
  EXPECT_TRUE(std::isinf(lte::background_factor(nu, 5.0, 5.0)));
  EXPECT_LT(lte::background_factor(nu, 4.0, 5.0), 0.0);
}

// A thin line: N_u from W is N x pop_u to rounding, at and without a
// background, for temperatures from near the background up.
TEST(ThinColumn, GivesTheUpperColumnOfAThinLineBack) {
  const molfile::Model m = small_co();
  const lte::Partition partition(m);
  const double column = 1e8;  // tau0 below 1e-7 for all three lines
  for (const double tbg : {0.0, 2.725, 10.0}) {
    for (const double tex : {12.0, 25.0, 300.0}) {
      const lte::PartitionValue q = partition.at(tex);
      for (const molfile::ModelLine& line : m.lines) {
        const lte::LineResult r = line_at(line, q, tex, column, {1.5, tbg});
        ASSERT_LT(r.tau, 1e-6);
        // Only the curve of growth's G/tau0 = 1 - tau0/(2 sqrt 2) is left.
        const double thin = lte::thin_upper_column(line, r.w_kkms, tex, tbg);
        EXPECT_TRUE(close(thin, column * r.pop_u, 1e-12 + r.tau))
            << "T_bg " << tbg << ", T " << tex << ", line " << line.upper;
      }
    }
  }
}

// At any optical depth, thin N_u x C_tau is N x pop_u: the two formulae
// together are line_at() turned round.
TEST(ThinColumn, TimesTheOpacityCorrectionIsExactAtAnyDepth) {
  const molfile::Model m = small_co();
  const lte::Partition partition(m);
  const double tex = 25.0;
  const lte::PartitionValue q = partition.at(tex);
  for (const double column : {1e12, 1e15, 1e17, 1e19, 1e22}) {
    for (const molfile::ModelLine& line : m.lines) {
      const lte::LineResult r = line_at(line, q, tex, column, {2.0, 2.725});
      const double thin = lte::thin_upper_column(line, r.w_kkms, tex, 2.725);
      const double corrected = thin * lte::opacity_correction_ln(r.ln_tau);
      EXPECT_TRUE(close(corrected, column * r.pop_u, 1e-12))
          << "N " << column << ", line " << line.upper << ", tau0 " << r.tau;
      if (r.tau > 1.0) {
        EXPECT_LT(thin, 0.9 * column * r.pop_u);
      }
    }
  }
}

}  // namespace
