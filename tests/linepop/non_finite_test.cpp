// Numbers that are finite although the direct formulas under- or overflow:
// the populations are then formed relative to the level that dominates,
// the source function with expm1, and a value too large for its column
// fills it with asterisks.  Where the direct formulas are finite they are
// used unchanged (corpus comparison: bench/corpus_compare.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "linepop/populations.hpp"
#include "linepop/tables.hpp"
#include "linepop_test_support.hpp"

namespace linepop {
namespace {

using linepop_test::prompts;
using linepop_test::run_linepop;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

struct Levels {
  std::vector<double> energy, degen;
};

void set_levels(const Levels& l) {
  spectrum.nlev = static_cast<int>(l.energy.size());
  for (int i = 1; i <= spectrum.nlev; ++i) {
    spectrum.energy(i) = l.energy[static_cast<std::size_t>(i - 1)];
    spectrum.degen(i) = l.degen[static_cast<std::size_t>(i - 1)];
  }
}

// g exp(-(E - E0) / tx) / sum, in long double, with E0 the energy of the
// level whose factor is largest.
std::vector<long double> expected_populations(const Levels& l, double tx) {
  long double e0 = l.energy[0];
  for (double e : l.energy) e0 = tx > 0 ? std::min<long double>(e0, e) : std::max<long double>(e0, e);
  std::vector<long double> w;
  long double sum = 0;
  for (std::size_t i = 0; i < l.energy.size(); ++i) {
    w.push_back(l.degen[i] * std::exp(-(l.energy[i] - e0) / static_cast<long double>(tx)));
    sum += w.back();
  }
  for (long double& x : w) x /= sum;
  return w;
}

TEST(Populations, FiniteWhereTheDirectFormulaUnderOrOverflows) {
  struct Case {
    const char* what;
    Levels levels;
    double tx;
  };
  const Case cases[] = {
      {"levels thousands of K up, a few K of Tx", {{5000, 5010, 5030}, {1, 3, 5}}, 5.0},
      {"a tiny negative Tx", {{0, 5.5, 16.6}, {1, 3, 5}}, -1e-30},
      {"a tiny Tx above a first level that is not zero", {{2, 5.5, 16.6}, {1, 3, 5}}, 1e-30},
      {"a level far below zero", {{-1000, 0, 3}, {2, 3, 1}}, 1.0},
      {"a negative Tx with levels far apart", {{0, 500, 9000}, {1, 3, 5}}, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_levels(c.levels);
    const double partfn = partition_function(c.tx);
    ASSERT_FALSE(std::isfinite(partfn) && partfn > 0) << "the direct formula works here";
    LevelTable pop;
    populations(c.tx, partfn, pop);
    const auto expected = expected_populations(c.levels, c.tx);
    for (int i = 1; i <= spectrum.nlev; ++i) {
      const long double e = expected[static_cast<std::size_t>(i - 1)];
      EXPECT_TRUE(std::isfinite(pop(i))) << "level " << i;
      EXPECT_NEAR(pop(i), static_cast<double>(e), 1e-15 * static_cast<double>(e) + 1e-300)
          << "level " << i;
    }
  }
}

// Where the partition function is finite and above zero the populations
// are those of the direct formula, bit for bit, even when some factors
// underflow.
TEST(Populations, DirectFormulaWhereItIsFinite) {
  const Levels l{{0, 800, 2000}, {1, 3, 5}};
  set_levels(l);
  for (double tx : {1.0, 1e-30, 20.0, -1e30}) {
    const double partfn = partition_function(tx);
    LevelTable pop;
    populations(tx, partfn, pop);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(pop(i), spectrum.degen(i) * std::exp(-(spectrum.energy(i) / tx)) / partfn)
          << "tx " << tx << " level " << i;
  }
}

// The fields of one report row (without the labels).
struct Row {
  std::string freq, deg, energy, col, src, pop, rel;
};

std::vector<Row> rows_of(const std::string& report) {
  std::vector<Row> rows;
  std::size_t at = 0;
  int line = 0;
  while (at < report.size()) {
    const std::size_t end = report.find('\n', at);
    const std::string r = report.substr(at, end - at);
    at = end + 1;
    if (++line <= 7) continue;
    rows.push_back({r.substr(1, 8), r.substr(9, 4), r.substr(14, 7), r.substr(22, 11),
                    r.substr(34, 6), r.substr(41, 11), r.substr(53, 11)});
  }
  return rows;
}

double value(const std::string& field) {
  char* end = nullptr;
  const double v = std::strtod(field.c_str(), &end);
  EXPECT_NE(end, field.c_str()) << '"' << field << '"';
  return v;
}

const std::string levels_head =
    " Number of levels: \n 3\n Level labels: \n  a\n  b\n  c\n"
    " J+1  Level energy (K)   degeneracy : \n";
const std::string transitions_head = " Ji+1   Jf+1   A(Ji-Jf) (s-1) \n";

std::string three_levels(const std::string& e1, const std::string& e2, const std::string& e3) {
  return levels_head + " 1 " + e1 + " 1\n 2 " + e2 + " 3\n 3 " + e3 + " 5\n" + transitions_head +
         " 2 1 1.0E-05\n 3 2 2.0E-05\n";
}

// End to end: the rows hold no NaN or Infinity, and the fields whose true
// value is known show it.  (A column density stays infinite where A is 0:
// that is its true value.)
TEST(NonFiniteReport, FiniteAnswersAreShown) {
  struct Case {
    const char* what;
    std::string data, tx;
    std::string partfn;  // the partition function as the head shows it
    void (*check)(const std::vector<Row>&);
  };
  const Case cases[] = {
      {"levels thousands of K up, a few K of Tx", three_levels("5000", "5010", "5030"), "5",
       "0.0",  // the true sum, about 1e-434, is below the range of a double
       [](const std::vector<Row>& r) {
         // Populations relative to the lowest level: 1, 3/e^2, 5/e^6.
         const double q = 1 + 3 * std::exp(-2.0) + 5 * std::exp(-6.0);
         EXPECT_NEAR(value(r[0].pop), 3 * std::exp(-2.0) / q, 5e-4 * value(r[0].pop));
         EXPECT_NEAR(value(r[1].pop), 5 * std::exp(-6.0) / q, 5e-4 * value(r[1].pop));
       }},
      {"a Tx of 1e30: the source function is about Tx, too large for its column",
       three_levels("0", "5.5", "16.6"), "1e30", "9.0",
       [](const std::vector<Row>& r) {
         EXPECT_EQ(r[0].src, "******");
         EXPECT_EQ(r[1].src, "******");
         EXPECT_NEAR(value(r[0].pop), 3.0 / 9.0, 1e-4);
       }},
      {"a Tx of -1e-30: all in the highest level", three_levels("0", "5.5", "16.6"), "-1e-30",
       "Infinity",  // the true sum is beyond the range of a double
       [](const std::vector<Row>& r) {
         EXPECT_EQ(r[0].pop, " 0.0000E+00");
         EXPECT_EQ(r[1].pop, " 0.1000E+01");
         EXPECT_EQ(r[1].src, "-11.10");  // -dE: the direct formula holds here
       }},
      {"a Tx of 1e-30 above a ground level at 0: every upper population underflows",
       three_levels("0", "5.5", "16.6"), "1e-30", "1.0",
       [](const std::vector<Row>& r) {
         // The intensities relative to each other are still defined:
         // level 2 outweighs level 3 by a factor exp(11.1e30).
         EXPECT_EQ(r[0].pop, " 0.0000E+00");
         EXPECT_EQ(r[0].rel, " 0.1000E+01");
         EXPECT_EQ(r[1].rel, " 0.0000E+00");
       }},
      {"the same, with A = 0 for the line from the lower of the two",
       levels_head + " 1 0 1\n 2 5.5 3\n 3 16.6 5\n" + transitions_head +
           " 2 1 0.0\n 3 2 2.0E-05\n",
       "1e-30", "1.0",
       [](const std::vector<Row>& r) {
         EXPECT_EQ(r[0].rel, " 0.0000E+00");
         EXPECT_EQ(r[1].rel, " 0.1000E+01");
       }},
      {"two levels 1e-40 K apart: the source function tends to Tx",
       three_levels("0", "1e-40", "7"), "20", "",
       [](const std::vector<Row>& r) { EXPECT_EQ(r[0].src, " 20.00"); }},
      {"two levels 1e-50 K apart: no frequency in single precision",
       three_levels("0", "1e-50", "7"), "20", "",
       [](const std::vector<Row>& r) {
         EXPECT_EQ(r[0].freq, "    0.00");
         EXPECT_EQ(r[0].col, " 0.0000E+00");  // 8 pi k nu^2 / (h c^3 A) at nu = 0
         EXPECT_EQ(r[0].src, " 20.00");       // the limit dE -> 0
         EXPECT_EQ(r[0].rel, " 0.1000E+01");  // the strongest line, by far
         EXPECT_EQ(r[1].rel, " 0.0000E+00");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "data.dat", c.data);
    const auto run = run_linepop(dir, "data.dat", c.tx, "out.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, prompts);
    const std::string report = read_file(dir / "out.txt");
    const auto rows = rows_of(report);
    ASSERT_EQ(rows.size(), 2u) << report;
    // (The divisor above the rows may be beyond the range of a double,
    // Infinity, when every population it rests on underflows.)
    for (const Row& row : rows) {
      for (const std::string* f : {&row.freq, &row.deg, &row.energy, &row.col, &row.src, &row.pop,
                                   &row.rel}) {
        EXPECT_EQ(f->find("NaN"), std::string::npos) << report;
        if (f != &row.col) {
          EXPECT_EQ(f->find("Inf"), std::string::npos) << report;
        }
      }
    }
    c.check(rows);
  }
}

}  // namespace
}  // namespace linepop
