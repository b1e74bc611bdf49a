// The partition function of a model (lte::Partition) and the populations
// that line_at takes from it: the direct sums, the forms taken relative
// to the lowest level or the largest weight where exp() or the sum would
// under- or overflow, and a table's Q in logarithms beyond its range.
#include "lte/partition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lte/line.hpp"
#include "lte_test_support.hpp"
#include "model_fixture.hpp"

namespace {

using lte_test::close;
using lte_test::data_file;

// N_u / N of every line's upper level at `t`, in file order.
std::vector<double> upper_populations(const molfile::Model& m, double t) {
  const lte::PartitionValue q = lte::Partition(m).at(t);
  std::vector<double> out;
  for (const molfile::ModelLine& line : m.lines)
    out.push_back(lte::line_at(line, q, t, 0.0, {}).pop_u);
  return out;
}

// Energies 0 and 5 K, weights 1 and 3, at 5 K: Q = 1 + 3/e.
TEST(Partition, TwoLevelsByHand) {
  const molfile::Model m = lte_test::load_text(data_file({{"0", "1"}, {"5", "3"}}));
  const lte::PartitionValue v = lte::Partition(m).at(5.0);
  const double q = 1.0 + 3.0 / std::exp(1.0);
  EXPECT_TRUE(close(v.q, q, 1e-15));
  EXPECT_TRUE(close(v.ln_q, std::log(q), 1e-15));
  EXPECT_TRUE(close(v.top_fraction, 3.0 / std::exp(1.0) / q, 1e-15));
  EXPECT_EQ(v.outside, 0);
  EXPECT_TRUE(close(upper_populations(m, 5.0).at(0), 3.0 / std::exp(1.0) / q, 1e-15));
}

// Where exp(-E/T) or the sum of the weights under- or overflows, every
// populated level keeps its true share: never 0/0, never NaN; Q itself is
// 0 or infinite only where its true value lies beyond a double.
TEST(Partition, ColdDistantOrHeavyLevelsNeverGiveNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const double e10 = std::exp(-10.0);
  const double e05 = std::exp(-0.5);
  const struct {
    const char* what;
    std::string file;
    double t;
    std::vector<double> pop_u;  // expected, line by line (upper levels 2, 3, ...)
    double q;                   // expected (0 or inf where out of range)
    double ln_q;                // expected
  } cases[] = {
      {"energies far above zero, cold",
       data_file({{"1000", "1"}, {"1000.5", "3"}, {"1002", "5"}}),
       0.001,
       {3.0 * std::exp(-500.0), 0.0},
       0.0,
       std::log1p(3.0 * std::exp(-500.0)) - 1e6},
      {"all factors underflow but the ratios do not",
       data_file({{"800", "2"}, {"810", "2"}}),
       1.0,
       {e10 / (1.0 + e10)},
       0.0,
       std::log(2.0) - 800.0 + std::log1p(e10)},
      {"negative energies that overflow",
       data_file({{"-2000", "1"}, {"-1990", "3"}}),
       1.0,
       {3.0 * e10 / (1.0 + 3.0 * e10)},
       inf,
       2000.0 + std::log1p(3.0 * e10)},
      {"weights whose sum overflows",
       data_file({{"0", "1e308"}, {"10", "1e308"}, {"20", "1e308"}}),
       20.0,
       {e05 / (1.0 + e05 + e05 * e05), e05 * e05 / (1.0 + e05 + e05 * e05)},
       inf,
       std::log(1e308) + std::log(1.0 + e05 + e05 * e05)},
      {"a temperature so low that E/T overflows",
       data_file({{"1000", "1"}, {"1010", "3"}}),
       1e-306,
       {0.0},
       0.0,
       -inf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const molfile::Model m = lte_test::load_text(c.file);
    const lte::PartitionValue v = lte::Partition(m).at(c.t);
    if (c.q == 0.0 || std::isinf(c.q))
      EXPECT_EQ(v.q, c.q);
    else
      EXPECT_TRUE(close(v.q, c.q, 1e-12));
    if (std::isinf(c.ln_q))
      EXPECT_EQ(v.ln_q, c.ln_q);
    else
      EXPECT_TRUE(close(v.ln_q, c.ln_q, 1e-15));
    EXPECT_TRUE(std::isfinite(v.ln_relative));
    EXPECT_FALSE(std::isnan(v.top_fraction));
    const std::vector<double> pop = upper_populations(m, c.t);
    ASSERT_EQ(pop.size(), c.pop_u.size());
    for (std::size_t i = 0; i < pop.size(); ++i) {
      if (c.pop_u[i] == 0.0)
        EXPECT_EQ(pop[i], 0.0) << "line " << i + 1;
      else
        EXPECT_TRUE(close(pop[i], c.pop_u[i], 1e-12)) << "line " << i + 1;
    }
  }
}

// A rigid rotor of 41 levels: the shares of all levels sum to one at
// every temperature from 0.01 to 5000 K, and the share of the highest
// level is what the warning about a truncated sum reports.
TEST(Partition, SharesSumToOneOverAGrid) {
  std::string file = " rotor\n 41\n labels\n";
  for (int j = 0; j <= 40; ++j) file.append(" J").append(std::to_string(j)).append("\n");
  file += " levels\n";
  for (int j = 0; j <= 40; ++j)
    file.append(" ").append(std::to_string(j + 1)).append(" ")
        .append(std::to_string(2.766 * j * (j + 1))).append(" ")
        .append(std::to_string(2 * j + 1)).append("\n");
  file += " lines\n";
  for (int j = 1; j <= 40; ++j)
    file.append(" ").append(std::to_string(j + 1)).append(" ").append(std::to_string(j))
        .append(" 1e-6\n");
  const molfile::Model m = lte_test::load_text(file);
  const lte::Partition p(m);
  for (double t = 0.01; t < 5000.0; t *= 1.7) {
    const lte::PartitionValue v = p.at(t);
    double sum = std::exp(-v.ln_q);  // the ground level: g = 1, E = 0
    for (const double pop : upper_populations(m, t)) sum += pop;
    EXPECT_NEAR(sum, 1.0, 1e-14) << "T = " << t;
    EXPECT_TRUE(close(v.top_fraction, upper_populations(m, t).back(), 1e-13)) << "T = " << t;
  }
}

// A table's Q between its rows is linear in log Q against log T, and
// beyond them the nearest segment's power law, in logarithms: ln Q stays
// finite where Q does not (Q proportional to T^2 here).
TEST(Partition, TableInLogarithmsBeyondItsRange) {
  molfile::Model m;
  m.kind = molfile::FileKind::catalogue;
  m.table = molfile::PartitionTable{{10.0, 100.0}, {1.0, 100.0}, "a test", ""};
  const lte::Partition p(m);
  EXPECT_TRUE(p.tabulated());
  const struct {
    double t, ln_q;
    int outside;
  } cases[] = {
      {10.0, 0.0, 0},
      {100.0, std::log(100.0), 0},
      {31.622776601683793, std::log(10.0), 0},
      {1.0, std::log(0.01), -1},
      {1e300, 2.0 * std::log(1e299), 1},
      {1e-300, 2.0 * std::log(1e-301), -1},
  };
  for (const auto& c : cases) {
    const lte::PartitionValue v = p.at(c.t);
    EXPECT_TRUE(close(v.ln_q, c.ln_q, 1e-14)) << c.t;
    EXPECT_EQ(v.outside, c.outside) << c.t;
    EXPECT_EQ(v.ln_relative, v.ln_q);
    EXPECT_EQ(v.lowest_k, 0.0);
    if (std::fabs(c.ln_q) < 700) {
      EXPECT_TRUE(close(v.q, std::exp(c.ln_q), 1e-13)) << c.t;
    }
  }
  // Populations from a table whose Q is beyond a double at that T.
  molfile::ModelLine line;
  line.freq_hz = 100e9;
  line.gu = 1e20;
  line.a = 1e-5;
  line.eu_k = 4.8;
  const lte::PartitionValue beyond = p.at(1e160);
  EXPECT_EQ(beyond.q, std::numeric_limits<double>::infinity());
  const lte::LineResult r = lte::line_at(line, beyond, 1e160, 1e16, {});
  // ln Q = 732 carries its own rounding, 1e-16 x 732, into the share.
  EXPECT_TRUE(close(r.pop_u, 1e20 / 1e159 / 1e159, 732 * 2.3e-16));
}

}  // namespace
