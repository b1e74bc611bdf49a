// The ladder computed in-process, against closed forms worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "rotlad/ladder.hpp"

namespace {

using rotlad::Ladder;
using rotlad::MAXJ;
using rotlad::MolConstants;

// Carbon monoxide, 12C16O.
MolConstants carbon_monoxide() {
  MolConstants mc;
  mc.njmax = MAXJ;
  mc.dipole = 0.11011f;
  mc.c1 = 57635.968f;
  mc.c2 = 0.1835f;
  mc.c3 = 1.7e-7f;
  return mc;
}

// With only c1, the energy is c1 x 1e6 x J(J+1) with no rounding at all,
// and the frequency is 2J c1 1e6 rounded to single precision, then / 1e9.
// c1 = 57635.96875 is a single exactly, so c1 * 1e6 = 57635968750 and the
// exact energies are integers, here formed in 64-bit integer arithmetic.
TEST(Ladder, RigidRotorIsExact) {
  MolConstants mc;
  mc.dipole = 1.0f;
  mc.c1 = 57635.96875f;
  ASSERT_EQ(static_cast<double>(mc.c1), 57635.96875);
  Ladder lad;
  rotlad::compute_ladder(mc, MAXJ, lad);
  const std::int64_t b_hz = 57635968750;
  // Up to J = 390 every such energy is below 2^53 Hz, exact as a double.
  const int top = std::min(MAXJ, 300);
  for (int j = 1; j <= top; ++j) {
    SCOPED_TRACE(j);
    const std::int64_t x = std::int64_t{j} * (j + 1);
    EXPECT_EQ(lad.ej[j], static_cast<double>(b_hz * x));
    EXPECT_EQ(lad.gj[j], 2 * j + 1);
    const float nu = static_cast<float>(2 * j * b_hz);
    EXPECT_EQ(lad.fghz[j], static_cast<double>(nu) / 1e9);
  }
}

// Each distortion coefficient enters with its own sign:
// c1 x - c2 x^2 + c3 x^3 - c4 x^4 + c5 x^5 (MHz).
TEST(Ladder, DistortionTermsHaveTheirSigns) {
  MolConstants mc;
  mc.c1 = 50000.0f;
  mc.c2 = 0.25f;
  mc.c3 = 0.0125f;
  mc.c4 = 0.0011f;
  mc.c5 = 1.0e-5f;
  Ladder lad;
  const int n = std::min(MAXJ, 6);
  rotlad::compute_ladder(mc, n, lad);
  for (int j = 1; j <= n; ++j) {
    const long double x = static_cast<long double>(j) * (j + 1);
    const long double mhz = mc.c1 * x - mc.c2 * x * x + mc.c3 * x * x * x -
                            mc.c4 * x * x * x * x + mc.c5 * x * x * x * x * x;
    EXPECT_NEAR(lad.ej[j], static_cast<double>(mhz * 1e6L), 1e-9 * lad.ej[j]) << j;
  }
}

TEST(Ladder, ZeroDipoleGivesZeroA) {
  MolConstants mc = carbon_monoxide();
  mc.dipole = 0.0f;
  Ladder lad;
  rotlad::compute_ladder(mc, MAXJ, lad);
  for (int j = 1; j <= MAXJ; ++j) {
    EXPECT_EQ(lad.aj[j], 0.0) << j;
    EXPECT_GT(lad.fghz[j], 0.0) << j;
  }
}

// A = 64 pi^4 nu^3 mu^2 J / (3 h c^3 (2J+1)), with the true pi and the cgs
// constants h = 6.626076e-27, c = 2.99792458e10: the program's form goes
// through alpha and e c instead, so the two agree only to the consistency
// of those constants, well inside 1e-6.
TEST(Ladder, EinsteinAMatchesClosedForm) {
  const MolConstants mc = carbon_monoxide();
  Ladder lad;
  rotlad::compute_ladder(mc, MAXJ, lad);
  const double pi = std::numbers::pi;
  const double h = 6.626076e-27, c = 2.99792458e10;
  const double mu = 0.11011f * 1e-18;
  for (int j = 1; j <= MAXJ; ++j) {
    const double nu = lad.fghz[j] * 1e9;
    const double a = 64 * std::pow(pi, 4) * std::pow(nu, 3) * mu * mu * j /
                     (3 * h * std::pow(c, 3) * (2 * j + 1));
    EXPECT_NEAR(lad.aj[j], a, 1e-6 * a) << j;
  }
  // The CO J = 1 -> 0 line: 115.27 GHz and A = 7.2e-8 per second.
  EXPECT_NEAR(lad.fghz[1], 115.27, 0.01);
  EXPECT_NEAR(lad.aj[1], 7.2e-8, 0.01e-8);
}

}  // namespace
