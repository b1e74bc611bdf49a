// The escape probabilities against their closed forms evaluated in
// quadruple precision (or their series, where even that cancels), from
// tau = 1e-12 to 1e4 and down to -1, and where their branches meet.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nlte/escape.hpp"

namespace {

using nlte::Geometry;
using quad = __float128;

// e^x in quadruple precision, |x| <= 1, by its Taylor series.
quad exp_quad(quad x) {
  quad term = 1, sum = 1;
  for (int k = 1; k < 60; ++k) {
    term *= x / k;
    sum += term;
  }
  return sum;
}

// The uniform sphere's beta, (3 / (2 tau)) [1 - 2/tau^2 + (2/tau + 2/tau^2) e^-tau].
double sphere_reference(double t) {
  if (std::fabs(t) < 1e-5) return 1.0 - 3.0 * t / 8.0 + t * t / 10.0;  // next term below 1e-20
  if (std::fabs(t) <= 1.0) {
    const quad q = t;
    const quad b = q * q - 2 + (2 * q + 2) * exp_quad(-q);
    return static_cast<double>(3 * b / (2 * q * q * q));
  }
  const long double q = t;
  const long double b = q * q - 2 + (2 * q + 2) * std::exp(-q);
  return static_cast<double>(3 * b / (2 * q * q * q));
}

// (1 - e^-x) / x.
double fraction_reference(double x) {
  if (std::fabs(x) <= 1.0) {
    if (x == 0.0) return 1.0;
    const quad q = x;
    return static_cast<double>((1 - exp_quad(-q)) / q);
  }
  const long double q = x;
  return static_cast<double>((1 - std::exp(-q)) / q);
}

double lvg_reference(double t) {
  if (t > nlte::lvg_branch_point()) {
    const long double q = t;
    return static_cast<double>(
        1 / (q * std::sqrt(std::log(q / (2 * std::sqrt(3.14159265358979323846264338327950288L))))));
  }
  return fraction_reference(1.17 * t);
}

double reference(Geometry g, double t) {
  switch (g) {
    case Geometry::sphere: return sphere_reference(t);
    case Geometry::lvg: return lvg_reference(t);
    case Geometry::slab: return fraction_reference(3.0 * t);
  }
  return 0;
}

std::vector<double> taus() {
  std::vector<double> out;
  for (double t = 1e-12; t <= 1e4; t *= 1.0471285480508996)  // 20 per decade
    out.push_back(t);
  for (const double t : {0.2, 1.0 / 30.0, 0.02, 1.0, 13.9, 14.0, 14.1})
    out.push_back(t);
  for (double t = -1.0; t < 0.0; t += 1.0 / 64.0) out.push_back(t);
  for (double t = -1e-12; t > -1.0; t *= 1.2) out.push_back(t);
  return out;
}

TEST(Escape, EveryGeometryToTheLastDigits) {
  for (const Geometry g : {Geometry::sphere, Geometry::lvg, Geometry::slab}) {
    for (const double t : taus()) {
      const double want = reference(g, t);
      const double got = nlte::escape_probability(g, t);
      EXPECT_LE(std::fabs(got - want), 1e-13 * want)
          << "geometry " << static_cast<int>(g) << " tau " << t << ": " << got << " against "
          << want;
    }
    EXPECT_EQ(nlte::escape_probability(g, 0.0), 1.0);
  }
  // The closed form of the sphere alone gives 1.14 here.
  EXPECT_NEAR(nlte::escape_probability(Geometry::sphere, 1e-5), 1.0 - 3e-5 / 8.0 + 1e-10 / 10.0, 2e-16);
}

// Where branches meet the values agree: the sphere's series and closed
// form at |tau| = 1, the two forms of lvg where they are equal.
TEST(Escape, ContinuousWhereBranchesMeet) {
  const double meet = nlte::lvg_branch_point();
  EXPECT_GT(meet, 13.9);
  EXPECT_LT(meet, 14.0);
  const auto jump = [](Geometry g, double at) {
    const double below = nlte::escape_probability(g, std::nextafter(at, 0.0));
    const double above = nlte::escape_probability(g, std::nextafter(at, 100.0));
    return std::fabs(above - below) / below;
  };
  EXPECT_LT(jump(Geometry::lvg, meet), 1e-13);
  EXPECT_LT(jump(Geometry::sphere, 1.0), 1e-14);
  EXPECT_LT(jump(Geometry::sphere, -1.0), 1e-14);
  // The slope has the sign of the change, through tau = 0 as well.
  for (const Geometry g : {Geometry::sphere, Geometry::lvg, Geometry::slab})
    for (const double t : {-0.5, -1e-3, 0.0, 1e-3, 0.5, 5.0, 20.0, 1e3}) {
      const double h = 1e-6 * std::max(1.0, std::fabs(t));
      const double numeric = (nlte::escape_probability(g, t + h) -
                              nlte::escape_probability(g, t - h)) / (2 * h);
      EXPECT_NEAR(nlte::escape_with_slope(g, t).slope, numeric, 1e-6 * std::fabs(numeric) + 1e-9)
          << static_cast<int>(g) << " " << t;
    }
}

// An inverted line: above 1 and growing with the gain, finite however
// strong; held below the floor.
TEST(Escape, MasersStayFinite) {
  for (const Geometry g : {Geometry::sphere, Geometry::lvg, Geometry::slab}) {
    double before = 1.0;
    for (const double t : {-1e-9, -0.1, -1.0, -10.0, -30.0, -1e3, -1e300}) {
      const double b = nlte::escape_probability(g, t);
      EXPECT_TRUE(std::isfinite(b)) << t;
      EXPECT_GE(b, before) << t;
      before = b;
    }
    EXPECT_EQ(nlte::escape_probability(g, -1e300), nlte::escape_probability(g, nlte::tau_floor));
  }
}

}  // namespace
