// LTE populations: the direct sums, and the relative form where exp()
// would under- or overflow.
#include "ltemodel/populations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ltemodel_test_support.hpp"

namespace {

using ltemodel::Boltzmann;
using ltemodel::Populations;
using ltemodel_test::close;

// Checks Boltzmann::at, which fills a Populations with the partition function, the fraction in
// each level and the fraction per state, on small sets of levels built from pairs of energy in K
// and weight. One case is worked by hand, a table goes where exp(-E/T) leaves the range of a
// double, and a ladder of levels is swept in temperature. The sweep builds its Boltzmann once and
// refills the same Populations at each step.
std::vector<molfile::Level> levels(std::initializer_list<std::pair<double, double>> eg) {
  std::vector<molfile::Level> out;
  for (const auto& [e, g] : eg) {
    molfile::Level level;
    level.energy_k = e;
    level.weight = g;
    out.push_back(level);
  }
  return out;
}

double sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

// Energies 0 and 5 K, weights 1 and 3, at 5 K: Q = 1 + 3/e.
TEST(Populations, TwoLevelsByHand) {
  Populations p;
  Boltzmann(levels({{0.0, 1.0}, {5.0, 3.0}})).at(5.0, p);
  const double q = 1.0 + 3.0 / std::exp(1.0);
  EXPECT_TRUE(close(p.partition, q, 1e-15));
  EXPECT_TRUE(close(p.fraction[0], 1.0 / q, 1e-15));
  EXPECT_TRUE(close(p.fraction[1], 3.0 / std::exp(1.0) / q, 1e-15));
  // per_state is the fraction divided by the weight: about 0.525 / 3 = 0.175 for the upper level.
  EXPECT_TRUE(close(p.per_state[1], 1.0 / std::exp(1.0) / q, 1e-15));
}

struct ExtremeCase {
  const char* what;
  std::vector<molfile::Level> levels;
  double t;
  std::vector<double> fraction;  // expected
  double partition;              // expected (0 or inf where out of range)
};

// Where exp(-E/T) under- or overflows, every populated level keeps its
// true fraction: never 0/0, never NaN.
TEST(Populations, ColdOrDistantLevelsNeverGiveNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  // In the first case the gap of 0.5 K at 0.001 K leaves exp(-500), still a double, while 2 K
  // gives exp(-2000), which is 0. In the last, factors taken relative to the empty lowest level
  // would all vanish, so the reference has to be a level with weight.
  const std::vector<ExtremeCase> cases = {
      {"energies far above zero, cold",
       levels({{1000.0, 1.0}, {1000.5, 3.0}, {1002.0, 5.0}}),
       0.001,
       {1.0, 3.0 * std::exp(-500.0), 0.0},
       0.0},
      {"all factors underflow but the ratios do not",
       levels({{800.0, 2.0}, {810.0, 2.0}}),
       1.0,
       {1.0 / (1.0 + std::exp(-10.0)), std::exp(-10.0) / (1.0 + std::exp(-10.0))},
       2.0 * std::exp(-800.0) * (1.0 + std::exp(-10.0))},
      {"negative energies that overflow",
       levels({{-2000.0, 1.0}, {-1990.0, 3.0}}),
       1.0,
       {1.0 / (1.0 + 3.0 * std::exp(-10.0)), 3.0 * std::exp(-10.0) / (1.0 + 3.0 * std::exp(-10.0))},
       inf},
      {"the lowest level has weight 0",
       levels({{0.0, 0.0}, {800.0, 3.0}}),
       1.0,
       {0.0, 1.0},
       3.0 * std::exp(-800.0)},
  };
  for (const ExtremeCase& c : cases) {
    Populations p;
    Boltzmann(c.levels).at(c.t, p);
    for (std::size_t i = 0; i < c.fraction.size(); ++i) {
      EXPECT_FALSE(std::isnan(p.fraction[i])) << c.what;
      EXPECT_FALSE(std::isnan(p.per_state[i])) << c.what;
      if (c.fraction[i] == 0.0)
        EXPECT_EQ(p.fraction[i], 0.0) << c.what << ", level " << i + 1;
      else
        EXPECT_TRUE(close(p.fraction[i], c.fraction[i], 1e-12)) << c.what << ", level " << i + 1;
    }
    EXPECT_NEAR(sum(p.fraction), 1.0, 1e-15) << c.what;
    // The expected 2 * exp(-800) * (...) is itself 0 in double, so that case is compared exactly
    // too. Infinity needs the same branch, as inf - inf is NaN.
    if (c.partition == 0.0 || std::isinf(c.partition))
      EXPECT_EQ(p.partition, c.partition) << c.what;
    else
      EXPECT_TRUE(close(p.partition, c.partition, 1e-12)) << c.what;
  }
}

TEST(Populations, FractionsSumToOneOverAGrid) {
  std::vector<molfile::Level> ladder;
  for (int j = 0; j <= 40; ++j) {
    molfile::Level level;
    // Energies grow as J(J+1) and weights as 2J+1, up to about 4536 K at J = 40.
    level.energy_k = 2.766 * j * (j + 1);
    level.weight = 2 * j + 1;
    ladder.push_back(level);
  }
  const Boltzmann b(ladder);
  Populations p;
  // Steps by a factor of 1.7, 25 temperatures from 0.01 K to about 3400 K: from nearly everything
  // in the lowest level to many levels filled.
  for (double t = 0.01; t < 5000.0; t *= 1.7) {
    b.at(t, p);
    // Looser than the 1e-15 above, because 41 rounded terms are added here instead of two or
    // three.
    EXPECT_NEAR(sum(p.fraction), 1.0, 1e-14) << "T = " << t;
  }
}

}  // namespace
