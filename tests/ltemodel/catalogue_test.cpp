// ltemodel on catalogue files (JPL/CDMS cards with a partition table): a
// two-level catalogue worked out by hand, and carbon monoxide from JPL
// cards against a LAMDA file where both are complete.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ltemodel_test_support.hpp"

namespace {

using ltemodel_test::close;
using ltemodel_test::copy_fixtures;
using ltemodel_test::parse_csv;
using ltemodel_test::run_ltemodel;
using testsupport::TempDir;
using testsupport::write_file;

// two_level.cat: one card, FREQ 100000.0000 MHz, LGINT -5.0000, ELO 0,
// GUP 3, tag -99001, QNFMT 101 (J = 1 - 0); two_level_q.txt: a plain
// table, Q = 3 at 20 K and 30 at 300 K.  By hand, with the exact SI
// constants (h / k = 4.799243073366221e-11 K/Hz):
//
//   h nu / k = 4.799243073366221 K, E_l = 0, E_u = nu / c = 3.33564095 cm-1
//            = 4.799243073366221 K
//   A   = 10^-5 x (1e5 MHz)^2 x Q(300) / (g_u (1 - exp(-4.7992/300)))
//         x 8 pi 1e4 / c^2
//       = 1e5 x 30 / (3 x 0.015870196900984) x 2.796394593691455e-16
//       = 1.7620415242095e-8 s-1
//   at Tex = 20 K (Q = 3, tabulated), N = 1e14 cm-2, dv = 1 km/s:
//   N_u/N = 3 exp(-4.7992/20) / 3 = 0.78665763260887
//   tau0 = c^3 A N g_u (1 - exp(-4.7992/20)) / (8 pi nu^3 1.0645 dv Q)
//        = 2.6944e31 x 1.762e-8 x 1e14 x 3 x 0.21334 / (8 pi 1e33 x 1.0645e5 x 3)
//        = 0.0037860233464799
//   J(20) = 4.7992 / (exp(4.7992/20) - 1) = 17.696256212847 K
//   J(2.725) = 0.99582601561388 K
//   T_R = (17.69626 - 0.99583) (1 - exp(-0.0037860)) = 0.063108677776114 K
TEST(Catalogue, TwoLevelsByHand) {
  TempDir dir;
  copy_fixtures(dir, {"two_level.cat", "two_level_q.txt"});
  const auto r = run_ltemodel(
      dir, {"-T", "20", "-N", "1e14", "--csv", "--partition-table", "two_level_q.txt", "two_level.cat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto csv = parse_csv(r.out);
  ASSERT_EQ(csv.rows.size(), 1u);
  // No level list: upper and lower are empty, the label is the quantum
  // numbers.
  EXPECT_EQ(csv.rows[0][csv.column("upper")], "");
  EXPECT_EQ(csv.rows[0][csv.column("lower")], "");
  EXPECT_EQ(csv.rows[0][csv.column("label")], "1 - 0");
  EXPECT_EQ(csv.number(0, "freq_ghz"), 100.0);
  EXPECT_TRUE(close(csv.number(0, "eu_k"), 4.799243073366221, 1e-15));
  EXPECT_EQ(csv.number(0, "gu"), 3.0);
  EXPECT_EQ(csv.number(0, "q"), 3.0);
  EXPECT_TRUE(close(csv.number(0, "aul"), 1.7620415242095090e-8, 1e-14));
  EXPECT_TRUE(close(csv.number(0, "pop_u"), 0.78665763260886737, 1e-14));
  EXPECT_TRUE(close(csv.number(0, "tau"), 0.0037860233464798586, 1e-14));
  EXPECT_TRUE(close(csv.number(0, "tr_k"), 0.063108677776113702, 1e-13));

  // Between the table's temperatures Q is linear in log Q against log T:
  // at 77.459667 K, the geometric mean of 20 and 300, Q is sqrt(3 x 30).
  const auto mid = run_ltemodel(dir, {"-T", "77.45966692414834", "--partition", "--csv",
                                      "--partition-table", "two_level_q.txt", "two_level.cat"});
  EXPECT_TRUE(close(parse_csv(mid.out).number(0, "q"), std::sqrt(90.0), 1e-14)) << mid.out;
  // Beyond it, once: where T lies and that Q is extended.
  const auto cold = run_ltemodel(dir, {"-T", "5,10", "--partition", "--partition-table",
                                       "two_level_q.txt", "two_level.cat"});
  EXPECT_EQ(cold.status, 0);
  EXPECT_EQ(cold.err,
            "ltemodel: warning: 5 K lies below the partition table (20 to 300 K), a factor 4.00 "
            "beyond its lowest temperature: Q is extended by the power law of its nearest "
            "segment, which underestimates Q below the table\n");
}

// Carbon monoxide from the JPL cards (co_jpl.cat, J = 1-0 .. 8-7, with
// the catdir.cat row of tag 28001) and from a LAMDA file cut to the same
// lines (co_cut.lamda, J = 0 .. 8), where both are complete: at the
// table's own temperatures 9.375 and 18.75 K (no interpolation), where
// the 9 levels hold all but 1e-5 of the molecules.  Both sides are
// rounded: LAMDA's A to 4 digits, LGINT and log Q to 1e-4 dex (2.3e-4).
// Measured: A within 2.5e-4, Q within 4.2e-5, tau, T_R, W and the flux
// within 3.0e-4.  Between the table's temperatures the interpolation
// adds up to 4e-3 (12 K).
TEST(Catalogue, CarbonMonoxideFromJplCardsAndFromLamda) {
  TempDir dir;
  copy_fixtures(dir, {"co_jpl.cat", "co_catdir.cat", "co_cut.lamda"});
  const struct {
    const char* tex;
    double tolerance;
  } cases[] = {{"9.375", 5e-4}, {"18.75", 5e-4}, {"12", 5e-3}, {"15", 5e-3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tex) + " K");
    const auto lamda = run_ltemodel(dir, {"-T", c.tex, "-N", "1e12,1e16", "--csv", "co_cut.lamda"});
    const auto jpl = run_ltemodel(dir, {"-T", c.tex, "-N", "1e12,1e16", "--csv", "--partition-table",
                                        "co_catdir.cat", "co_jpl.cat"});
    ASSERT_EQ(lamda.status, 0) << lamda.err;
    ASSERT_EQ(jpl.status, 0) << jpl.err;
    EXPECT_EQ(lamda.err, "");
    EXPECT_EQ(jpl.err, "");
    const auto a = parse_csv(lamda.out);
    const auto b = parse_csv(jpl.out);
    ASSERT_EQ(a.rows.size(), 16u);
    ASSERT_EQ(b.rows.size(), 16u);
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      EXPECT_EQ(a.rows[i][a.column("label")], b.rows[i][b.column("label")]);
      EXPECT_EQ(a.number(i, "freq_ghz"), b.number(i, "freq_ghz"));
      EXPECT_TRUE(close(b.number(i, "eu_k"), a.number(i, "eu_k"), 1e-10));
      EXPECT_EQ(a.number(i, "gu"), b.number(i, "gu"));
      EXPECT_TRUE(close(b.number(i, "aul"), a.number(i, "aul"), 6e-4));
      for (const char* column : {"q", "pop_u", "tau", "tr_k", "w_kkms", "flux_cgs"})
        EXPECT_TRUE(close(b.number(i, column), a.number(i, column), c.tolerance)) << column;
    }
  }
}

// The table prints each frequency with the digits its file gives: a
// catalogue's FREQ to 0.1 kHz (7 decimals in GHz), a LAMDA file's
// frequency as written; one worked out from energies keeps 4 decimals.
TEST(Catalogue, TableFrequenciesWithTheFilesDigits) {
  TempDir dir;
  copy_fixtures(dir, {"co_jpl.cat", "co_catdir.cat", "co_cut.lamda", "two_level.cat", "two_level_q.txt"});
  write_file(dir / "hfs.cat",
             "      88.9512  0.0010 -9.0000 2    0.0000  3 -99001 101 1           0          \n");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> rows;  // each the start of a table row, through its frequency
  } cases[] = {
      {{"--partition-table", "co_catdir.cat", "co_jpl.cat"},
       {"1 - 0  115.2712018 ", "2 - 1  230.5380000 ", "8 - 7  921.7997000 "}},
      {{"co_cut.lamda"}, {"1 - 0  115.2712018 ", "2 - 1  230.5380000 "}},
      {{"--partition-table", "two_level_q.txt", "hfs.cat"}, {"1 - 0   0.0889512 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = {"-T", "20"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run_ltemodel(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& row : c.rows) EXPECT_NE(r.out.find("\n" + row), std::string::npos) << row << "\n" << r.out;
  }
}

// g_u exp(-E_u/T) / Q above 1 cannot be: a partition table of another
// species (Q far too small) is said once, naming the line.
TEST(Catalogue, PopulationAboveOneIsWarned) {
  TempDir dir;
  copy_fixtures(dir, {"two_level.cat"});
  write_file(dir / "small_q.txt", "20 0.1\n300 1\n");
  const auto r = run_ltemodel(dir, {"-T", "20,30", "--partition-table", "small_q.txt", "two_level.cat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "ltemodel: warning: at 20 K line \"1 - 0\" has g_u exp(-E_u/T) / Q = 23.6, above 1: "
            "more molecules in its upper level than in all; does the partition function belong to "
            "this species?\n");
}

// The partition table from standard input ("-"), as a file would give it;
// with the input itself there too, refused.
TEST(Catalogue, PartitionTableFromStandardInput) {
  TempDir dir;
  copy_fixtures(dir, {"two_level.cat", "two_level_q.txt"});
  const auto file = run_ltemodel(dir, {"-T", "20", "--csv", "--partition-table", "two_level_q.txt", "two_level.cat"});
  const auto piped = run_ltemodel(dir, {"-T", "20", "--csv", "--partition-table", "-", "two_level.cat"},
                                  ltemodel_test::fixture("two_level_q.txt"));
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, file.out);
  const auto both = run_ltemodel(dir, {"-T", "20", "--partition-table", "-", "-"},
                                 ltemodel_test::fixture("two_level.cat"));
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err,
            "ltemodel: (standard input): the input and the partition table cannot both be read "
            "from standard input\n");
  EXPECT_EQ(both.out, "");
}

// A near-degenerate line (1 kHz, 300 cm-1 above the ground): its
// stimulated emission takes h nu / kT, not E_u - E_l of two energies of
// 430 K (which keeps 7 of its digits).  tau0 against the formula with the
// run's own A and Q: c^3 A N g_u e^(-E_l/T) (1 - e^(-h nu/kT)) /
// (8 pi nu^3 1.0645 dv Q).
TEST(Catalogue, NearDegenerateLineTakesHNuOverK) {
  TempDir dir;
  copy_fixtures(dir, {"two_level_q.txt"});
  write_file(dir / "kilohertz.cat",
             "       0.0010  0.0001 -9.0000 2  300.0000  3 -99001 101 1           0          \n");
  const auto r = run_ltemodel(dir, {"-T", "20", "-N", "1e30", "--csv", "--partition-table",
                                    "two_level_q.txt", "kilohertz.cat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto csv = parse_csv(r.out);
  const long double c = 29979245800.0L, nu = 1000.0L, t = 20.0L;  // cm/s
  const long double h_k = 6.62607015e-34L / 1.380649e-23L;
  const long double el = 300.0L * c * h_k;
  const long double a = csv.number(0, "aul"), q = csv.number(0, "q");
  const long double tau = c * c * c * a * 1e30L * 3.0L * std::exp(-el / t) * -std::expm1(-h_k * nu / t) /
                          (8.0L * 3.14159265358979323846L * nu * nu * nu *
                           1.0644670194312262L * 1e5L * q);
  EXPECT_TRUE(close(csv.number(0, "tau"), static_cast<double>(tau), 1e-12))
      << csv.number(0, "tau") << " " << static_cast<double>(tau);
}

}  // namespace
