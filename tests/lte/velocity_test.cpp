// Velocity conventions and the beam: the shift of a line by each
// convention's formula, the inverse of each, and the dilution of a source
// in a Gaussian beam.
#include "lte/velocity.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "lte/beam.hpp"
#include "lte/spectrum.hpp"
#include "lte_test_support.hpp"

namespace {

using lte::VelocityConvention;
using lte_test::close;

constexpr double c_kms = 299792.458;

TEST(Velocity, EachConventionShiftsByItsFormula) {
  const double rest = 230.538e9;
  const struct {
    VelocityConvention convention;
    const char* name;
    double (*expected)(double v, double rest);
  } cases[] = {
      {VelocityConvention::radio, "radio", [](double v, double r) { return r * (1.0 - v / c_kms); }},
      {VelocityConvention::optical, "optical", [](double v, double r) { return r / (1.0 + v / c_kms); }},
      {VelocityConvention::relativistic, "relativistic",
       [](double v, double r) { return r * std::sqrt((c_kms - v) / (c_kms + v)); }},
  };
  for (const auto& c : cases) {
    VelocityConvention read = VelocityConvention::radio;
    ASSERT_TRUE(lte::convention_from_name(c.name, read));
    EXPECT_EQ(read, c.convention);
    EXPECT_EQ(lte::convention_name(c.convention), c.name);
    for (const double v : {-3000.0, -50.0, 0.0, 7.5, 1.0e4, 1.0e5}) {
      const double nu = lte::shifted_frequency(c.convention, v, rest);
      EXPECT_TRUE(close(nu, c.expected(v, rest), 1e-15)) << c.name << " v = " << v;
      // velocity_kms is its inverse.
      EXPECT_NEAR(lte::velocity_kms(c.convention, nu, rest), v, 1e-9 * (1.0 + std::fabs(v)))
          << c.name << " v = " << v;
    }
  }
  // The conventions agree to first order in v/c and part at the second:
  // at 1000 km/s the optical frequency lies above the radio one by
  // rest (v/c)^2, the relativistic one halfway between.
  const double v = 1000.0;
  const double radio = lte::shifted_frequency(VelocityConvention::radio, v, rest);
  const double optical = lte::shifted_frequency(VelocityConvention::optical, v, rest);
  const double relativistic = lte::shifted_frequency(VelocityConvention::relativistic, v, rest);
  const double b2 = (v / c_kms) * (v / c_kms);
  EXPECT_TRUE(close(optical - radio, rest * b2, 1e-2));
  EXPECT_TRUE(close(relativistic - radio, rest * b2 / 2.0, 1e-2));
  VelocityConvention untouched = VelocityConvention::optical;
  EXPECT_FALSE(lte::convention_from_name("Radio", untouched));
  EXPECT_FALSE(lte::convention_from_name("", untouched));
  EXPECT_EQ(untouched, VelocityConvention::optical);
}

TEST(Beam, DilutionOfAGaussianSourceInAGaussianBeam) {
  EXPECT_DOUBLE_EQ(lte::beam_dilution(10.0, 10.0), 0.5);
  EXPECT_DOUBLE_EQ(lte::beam_dilution(3.0, 4.0), 9.0 / 25.0);
  EXPECT_DOUBLE_EQ(lte::beam_dilution(5.0, 0.0), 1.0);
  // 1.2 lambda / D: a 12 m dish at 230.538 GHz.
  const double lambda_m = 299792458.0 / 230.538e9;
  const double beam = 1.2 * lambda_m / 12.0 * 180.0 * 3600.0 / std::numbers::pi;
  EXPECT_TRUE(close(lte::dish_beam_arcsec(230.538e9, 12.0), beam, 1e-15));
  EXPECT_NEAR(beam, 26.83, 0.01);
  // As a spectrum sees it: no size fills the beam; a dish's beam is taken
  // at each frequency.
  EXPECT_EQ(lte::dilution(lte::Beam{20.0, 0.0}, 0.0, 100e9), 1.0);
  EXPECT_EQ(lte::dilution(lte::Beam{20.0, 0.0}, 20.0, 100e9), 0.5);
  EXPECT_EQ(lte::dilution(lte::Beam{}, 20.0, 100e9), 1.0);
  EXPECT_DOUBLE_EQ(lte::dilution(lte::Beam{0.0, 12.0}, beam, 230.538e9), 0.5);
  EXPECT_GT(lte::dilution(lte::Beam{0.0, 12.0}, beam, 345e9), 0.5);
}

}  // namespace
