// The edges of what a spectrum computes: the beam dilution for sources
// and beams of any size a double holds, what a line's window leaves out
// against its peak, and the quadrature step of a line shifted close to
// the speed of light.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lte/beam.hpp"
#include "lte/opacity_profile.hpp"
#include "lte/spectrum.hpp"
#include "lte_test_support.hpp"

namespace {

using lte::OpacityLine;
using lte::OpacityProfile;
using lte::VelocityConvention;
using lte_test::close;

constexpr double c_kms = 299792.458;

// eta = 1 / (1 + (beam/size)^2) for every size and beam: neither a
// source far larger than the beam nor a tiny source in a tiny beam gives
// a NaN or the wrong limit.
TEST(Beam, DilutionForAnySizeADoubleHolds) {
  const struct {
    double size, beam, eta;
  } cases[] = {
      {10.0, 10.0, 0.5},
      {3.0, 4.0, 9.0 / 25.0},
      {5.0, 0.0, 1.0},
      {1e200, 20.0, 1.0},
      {1e300, 1e300, 0.5},
      {1e-200, 1e-200, 0.5},
      {3e-170, 4e-170, 9.0 / 25.0},
      {1e-200, 20.0, 0.0},
  };
  for (const auto& c : cases) {
    const double eta = lte::beam_dilution(c.size, c.beam);
    EXPECT_TRUE(std::isfinite(eta)) << c.size << " in " << c.beam;
    EXPECT_NEAR(eta, c.eta, 1e-15) << c.size << " in " << c.beam;
  }
  // As a spectrum takes it, with a fixed beam and a dish.
  EXPECT_EQ(lte::dilution(lte::Beam{1e-200, 0.0}, 1e-200, 100e9), 0.5);
  EXPECT_EQ(lte::dilution(lte::Beam{20.0, 0.0}, 1e200, 100e9), 1.0);
  EXPECT_EQ(lte::dilution(lte::Beam{0.0, 12.0}, 1e200, 100e9), 1.0);
}

// A line's window leaves out, in a channel beyond its edge, at most what
// the line gives at the edge: that is within 1e-6 of the line's peak
// 1 - exp(-tau0), thin, at tau0 = 1 and saturated.
TEST(Window, WhatItLeavesOutIsWithinAMillionthOfThePeak) {
  OpacityProfile profile;
  profile.fwhm_kms = 1.0;
  const double rest = 100e9;
  for (const double tau0 : {1e-6, 1e-3, 0.3, 1.0, 2.0, 30.0, 1e8}) {
    const OpacityLine l = lte::opacity_line(profile, rest, std::log(tau0));
    const double peak = -std::expm1(-tau0);
    for (const double edge : {l.lo_hz, l.hi_hz}) {
      const double left_out = -std::expm1(-lte::opacity_at(profile, l, edge));
      EXPECT_LE(left_out, 1e-6 * peak) << "tau0 = " << tau0;
    }
  }
}

// The width the quadrature steps by is the profile's in frequency where
// it lies: in the radio convention nu0 dv / c wherever v_lsr puts the
// line, close to c as well; in the others the profile narrows as the line
// is shifted down, and the step with it.
TEST(Window, TheStepFollowsThePerVelocityWidthNotTheShiftedCentre) {
  const double rest = 115.2712018e9;
  OpacityProfile at_rest;
  at_rest.fwhm_kms = 1.0;
  const OpacityLine still = lte::opacity_line(at_rest, rest, 0.0);
  for (const double v : {c_kms - 92.0, c_kms - 1.0, c_kms - 1e-3}) {
    OpacityProfile fast = at_rest;
    fast.vlsr_kms = v;
    const OpacityLine l = lte::opacity_line(fast, rest, 0.0);
    EXPECT_TRUE(close(l.width_hz, still.width_hz, 1e-9)) << "v = c - " << c_kms - v;
    // The centre is rest (c - v)/c to the precision of c - v.
    EXPECT_TRUE(close(l.centre_hz, rest * ((c_kms - v) / c_kms), 1e-13)) << "v = c - " << c_kms - v;
  }
  // Optical: dnu/dv = nu0 / (c (1 + v/c)^2), the narrowest at the window's
  // low edge.
  OpacityProfile optical = at_rest;
  optical.convention = VelocityConvention::optical;
  optical.vlsr_kms = c_kms;  // z = 1
  const OpacityLine l = lte::opacity_line(optical, rest, 0.0);
  EXPECT_LT(l.width_hz, 0.2501 * still.width_hz);
  EXPECT_GT(l.width_hz, 0.24 * still.width_hz);
}

}  // namespace
