// nltemodel as a user runs it: partners, grids, outputs, statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "config/build_config.hpp"
#include "../nlte/nlte_fixtures.hpp"
#include "support/process.hpp"

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// The program works in the test's temporary directory, so the bare file names in the arguments
// mean the files written there. The input reaches it as standard input, which it reads when the
// file is given as "-".
testsupport::ProcessResult run(const TempDir& dir, const std::vector<std::string>& args,
                               const std::string& input = "") {
  return testsupport::run_process(NLTEMODEL_PATH, input, dir.path(), 60, args);
}

void write_fixtures(const TempDir& dir) {
  write_file(dir / "rotor.dat", nlte_test::rotor);
  write_file(dir / "two.dat", nlte_test::two_level);
}

// Counts newlines, so a last line without one is not counted; a count of 1 for a message therefore
// also requires that it ends its line.
std::size_t count_lines(const std::string& s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// Splits at every comma and knows no quoting, so it suits only output whose fields hold no commas.
// Row 0 is the header, and the data rows start at 1.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Starting with one empty field gives back() something to append to, and keeps empty fields:
    // "a,,b" yields three, the middle one empty.
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == ',')
        fields.emplace_back();
      else
        fields.back() += c;
    }
    rows.push_back(fields);
  }
  return rows;
}

// Three levels: collisions lift molecules from the ground to level 3,
// which falls at once to level 2, whose line to the ground is slow: the
// line 2 -> 1 is inverted.
const std::string pumped =
    "!MOLECULE\nPUMP\n!WEIGHT\n10.0\n!LEVELS\n3\n"
    "1 0.0 1.0\n2 1.0 1.0\n3 50.0 1.0\n"
    "!LINES\n2\n1 2 1 1.0e-8 29.9792458\n2 3 2 1.0 1469.0\n"
    "!PARTNERS\n1\n1 PUMP-H2\n!NCOL\n2\n!NTEMP\n1\n100.0\n"
    "1 2 1 1.0e-14\n2 3 1 1.0e-10\n";

TEST(Program, HelpAndVersion) {
  TempDir dir;
  // An unknown option after --help must not turn the call into a usage error.
  const auto r = run(dir, {"--help", "--bogus"});
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"Usage: nltemodel", "--density", "--geometry", "--opr", "--levels",
                           "-j", "n_hplus", "iterations,converged", "3 a model did not converge"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  // The option is accepted, as the tests with a small budget show, but the help does not list it.
  EXPECT_EQ(r.out.find("--max-iterations"), std::string::npos);
  const auto v = run(dir, {"--version"});
  EXPECT_EQ(v.out, "nltemodel (rotlines) " ROTLINES_VERSION "\n");
}

TEST(Program, UsageErrorsAndRefusals) {
  TempDir dir;
  write_fixtures(dir);
  // Cut at the first collision heading: a sound file of levels and lines that the program must
  // still refuse, as it has no rates to work with.
  write_file(dir / "lines.dat", nlte_test::rotor.substr(0, nlte_test::rotor.find("!NUMBER OF COLL")));
  std::string bad = nlte_test::rotor;
  bad.replace(bad.find("2 3 1 5.0e-12"), 13, "2 3 1 -5.0e-12");
  write_file(dir / "bad.dat", bad);
  const struct {
    std::vector<std::string> args;
    // 2 for a faulty command line, a file that cannot be found included; 1 for a file that was
    // found but whose contents cannot be used.
    int status;
    const char* said;
  } cases[] = {
      {{"-n", "pH2=1e4", "-N", "1e14", "rotor.dat"}, 2, "no kinetic temperature given (-T)"},
      {{"-T", "20", "-N", "1e14", "rotor.dat"}, 2, "no collision partner's density given"},
      {{"-T", "20", "-n", "pH2=1e4", "rotor.dat"}, 2, "no column density given (-N)"},
      {{"-T", "20", "-n", "CO=1e4", "-N", "1e14", "rotor.dat"}, 2, "\"CO\" is not a partner"},
      {{"-T", "20", "-n", "1e4", "-N", "1e14", "rotor.dat"}, 2, "write PARTNER=LIST"},
      {{"-T", "20", "-n", "pH2=1e4", "-n", "p-H2=1e3", "-N", "1e14", "rotor.dat"}, 2,
       "p-H2 is given twice (as pH2 before)"},
      {{"-T", "20", "-n", "pH2=-1", "-N", "1e14", "rotor.dat"}, 2, "0 or above"},
      {{"-T", "20", "-n", "He=1e4", "-N", "1e14", "rotor.dat"}, 2,
       "no collision rates with He; its partners are pH2 and oH2"},
      {{"-T", "20", "-n", "H2=1e4", "-n", "oH2=1", "-N", "1e14", "rotor.dat"}, 2, "not both"},
      {{"-T", "20", "-n", "pH2=1e4", "--opr", "3", "-N", "1e14", "rotor.dat"}, 2, "--opr"},
      {{"-T", "20", "-n", "H2=1e4", "-N", "1e14", "--geometry", "cube", "rotor.dat"}, 2, "cube"},
      {{"-T", "20", "-n", "H2=1e4", "-N", "1e14", "--levels", "--csv", "rotor.dat"}, 2, "-o OUT"},
      {{"-T", "20", "-n", "H2=1e4", "-N", "1e14", "-j", "0", "rotor.dat"}, 2, "-j"},
      {{"-T", "20", "-n", "H2=1e4", "-N", "1e14", "--line", "9-9", "rotor.dat"}, 2, "matches no line"},
      {{"-T", "20", "-n", "H2=1e4", "-N", "1e14", "missing.dat"}, 2, "missing.dat"},
      {{"-T", "20", "-n", "H2=1e4", "-N", "1e14", "lines.dat"}, 1,
       "lines.dat: the file has no collision rates; ltemodel models its lines in LTE"},
      {{"-T", "20", "-n", "H2=1e4", "-N", "1e14", "bad.dat"}, 1,
       "bad.dat:28: rate 1 of collisional transition 2 of para-H2 is negative"},
  };
  for (const auto& c : cases) {
    const auto r = run(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.said << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.said;
    EXPECT_EQ(count_lines(r.err), 1u) << r.err;
    // With a start of 0, rfind can match only at the very beginning, so this asks for the
    // program's name as a prefix and not merely somewhere in the message.
    EXPECT_EQ(r.err.rfind("nltemodel: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // A transition data file: what ltemodel reads is no input here.
  write_file(dir / "data.txt", "CO\n2\n1 0.0 1.0\n2 5.5 3.0\n");
  const auto data = run(dir, {"-T", "20", "-n", "H2=1e4", "-N", "1e14", "data.txt"});
  EXPECT_EQ(data.status, 1);
  EXPECT_NE(data.err.find("ltemodel models its lines in LTE"), std::string::npos) << data.err;
}

// H2 for a file with para- and ortho-H2 rates only: split by the thermal
// ratio, said once, the same as giving the two parts; the aliases of a
// name give the same output.
TEST(Program, PartnersSplitAndAliases) {
  TempDir dir;
  write_fixtures(dir);
  const std::vector<std::string> common = {"-T", "20", "-N", "1e14", "--csv", "rotor.dat"};
  // Puts the varying partner arguments before the common ones, which end with the file name. The
  // vector is taken by value, so each call starts from its own copy.
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), common.begin(), common.end());
    return run(dir, args);
  };
  const auto split = with({"-n", "H2=1e4"});
  EXPECT_EQ(split.status, 0) << split.err;
  EXPECT_EQ(count_lines(split.err), 1u) << split.err;
  EXPECT_NE(split.err.find("thermal ortho/para ratio min(3, 9 exp(-170.6/T)) = 0.001777"),
            std::string::npos) << split.err;
  // 9 exp(-170.6/20) = 0.0017772...
  const double r = 9.0 * std::exp(-170.6 / 20.0);
  // With a total n and ratio r, para is n / (1 + r) and ortho n r / (1 + r): here about 9982.3 and
  // 17.7 cm-3. %.17g writes each double so that it reads back as the same value, and the program
  // gets the split without a rounding of ours.
  char para[64], ortho[64];
  std::snprintf(para, sizeof para, "pH2=%.17g", 1e4 / (1 + r));
  std::snprintf(ortho, sizeof ortho, "oH2=%.17g", 1e4 * (r / (1 + r)));
  const auto parts = with({"-n", para, "-n", ortho});
  const auto a = csv_rows(split.out), b = csv_rows(parts.out);
  // The header and one row for each of rotor's three lines.
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(a[0][1], "n_h2");
  EXPECT_EQ(b[0][1], "n_ph2");
  for (std::size_t row = 1; row < 4; ++row) {
    // The column of T_ex differs by one because the split run has the single density column n_h2,
    // where the other has one for each of the two partners.
    const double ta = std::stod(a[row][11]), tb = std::stod(b[row][12]);  // tex
    EXPECT_NEAR(ta, tb, 1e-12 * tb);
  }
  // A ratio of 3 makes the parts 2500 and 7500 cm-3 instead, far from the thermal split at 20 K,
  // so the results have to change.
  const auto opr = with({"-n", "H2=1e4", "--opr", "3"});
  EXPECT_NE(opr.err.find("the ortho/para ratio 3 (--opr)"), std::string::npos) << opr.err;
  EXPECT_NE(opr.out, split.out);
  const auto alias = with({"-n", "p-H2=1e4"});
  // The whole output is compared, header included, so the density column must have the same name
  // whichever alias was typed.
  for (const char* name : {"para-H2=1e4", "pH2=1e4"}) EXPECT_EQ(with({"-n", name}).out, alias.out);
  // A partner the file has rates for needs no split, and 20 K lies within its table, so there is
  // nothing to say.
  EXPECT_EQ(alias.err, "");
}

// Temperatures outside a partner's table: one warning per partner, with
// its range; the rates at the nearest end are used.
TEST(Program, TemperatureOutsideTheTables) {
  TempDir dir;
  write_fixtures(dir);
  // 5 K lies below both tables and 50 and 60 K above them. That makes six pairs of partner and
  // temperature out of range, yet each partner may warn only once, naming 5 K first.
  const auto r = run(dir, {"-T", "5,50,60", "-n", "H2=1e4", "-N", "1e14", "--csv", "rotor.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(count_lines(r.err), 3u) << r.err;  // the split, and one per partner
  EXPECT_NE(r.err.find("with para-H2 are given from 10 to 40 K; at 5 K"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("with ortho-H2 are given from 10 to 40 K; at 5 K"), std::string::npos) << r.err;
}

TEST(Program, MaserIsReportedAndFinite) {
  TempDir dir;
  write_file(dir / "pump.dat", pumped);
  // Collisions lift molecules to level 3 at about 1e4 * 1e-10 * exp(-71.9/100) = 4.9e-7 per
  // second, and these fall on to level 2, which decays at only 1e-8 per second. Level 2 therefore
  // fills beyond the ground level, whose weight is the same.
  const auto r = run(dir, {"-T", "100", "-n", "H2=1e4", "-N", "1e10,1e15", "--csv", "pump.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Both column densities give an inverted line, but they share one warning that counts the
  // models.
  EXPECT_EQ(count_lines(r.err), 1u) << r.err;
  EXPECT_NE(r.err.find("line \"2 - 1\" is inverted"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("in 2 of 2 models"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not valid"), std::string::npos) << r.err;
  const auto rows = csv_rows(r.out);
  // The header, then two models of two lines each.
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    for (const std::string& f : rows[i]) {
      EXPECT_FALSE(f.empty()) << r.out;
      EXPECT_EQ(f.find("nan"), std::string::npos) << r.out;
      EXPECT_EQ(f.find("inf"), std::string::npos) << r.out;
    }
    EXPECT_EQ(rows[i].back(), "true");
  }
  // T_ex comes from the logarithm of the weighted population ratio, which changes sign when the
  // upper level holds more per weight than the lower. Stimulated emission then exceeds absorption,
  // which makes tau negative too.
  EXPECT_LT(std::stod(rows[1][10]), 0.0);  // T_ex of 2 - 1
  EXPECT_LT(std::stod(rows[1][11]), 0.0);  // tau
}

// A budget too small: the rows say converged=false, standard error names
// the model, status 3; the output is complete.
TEST(Program, NotConvergedIsSaid) {
  TempDir dir;
  write_fixtures(dir);
  // With -o the rows go to a file, which must be written in full even though the status is not 0.
  const auto r = run(dir, {"-T", "20", "-n", "pH2=1e3", "-N", "1e16", "--csv", "-o", "out.csv",
                           "--max-iterations", "1", "rotor.dat"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("the model at Tkin = 20 K, n(pH2) = 1000 cm-3, N = 1e+16 cm-2 did not "
                       "converge in 1 iterations"),
            std::string::npos) << r.err;
  const auto rows = csv_rows(read_file(dir / "out.csv"));
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].back(), "false");
  // The same model without --csv: the table has to carry the warning itself, for a reader who sees
  // only standard output.
  const auto table = run(dir, {"-T", "20", "-n", "pH2=1e3", "-N", "1e16", "--max-iterations", "1",
                               "rotor.dat"});
  EXPECT_EQ(table.status, 3);
  EXPECT_NE(table.out.find("NOT converged after 1 iterations"), std::string::npos) << table.out;
}

// The same bytes for any -j, over a grid of more models than one block.
TEST(Program, SameOutputForAnyJobs) {
  TempDir dir;
  write_fixtures(dir);
  // More than one value on each axis: 7 temperatures, 5 para-H2 densities, 2 ortho-H2 densities
  // and 5 columns make 350 models, and with three lines each 1050 rows. A density of 0 is allowed
  // for a partner.
  const std::vector<std::string> grid = {"-T", "10:40:5", "-n", "pH2=1e2:1e6:x10", "-n",
                                         "oH2=0,1e3", "-N", "1e12:1e16:x10", "rotor.dat"};
  std::vector<std::string> one = grid, two = grid;
  // The two runs differ in the number of jobs alone.
  one.insert(one.begin(), {"-j", "1", "--csv"});
  two.insert(two.begin(), {"-j", "2", "--csv"});
  const auto a = run(dir, one), b = run(dir, two);
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(count_lines(a.out), 1u + 7u * 5u * 2u * 5u * 3u);
  EXPECT_EQ(a.out, b.out);
  // Messages must not depend on the jobs either, neither in their wording nor in their order.
  EXPECT_EQ(a.err, b.err);
  // T outermost, N innermost.
  const auto rows = csv_rows(a.out);
  EXPECT_EQ(rows[1][0], "10");
  EXPECT_EQ(rows[1][3], "1e+12");
  // Each model fills three rows, so row 4 opens the second model: the column density has moved one
  // step while the temperature has not.
  EXPECT_EQ(rows[4][3], "1e+13");
  EXPECT_EQ(rows[4][0], "10");
}

// Standard input, the table with the levels, and the levels' CSV beside
// the output.
TEST(Program, InputsAndLevels) {
  TempDir dir;
  write_fixtures(dir);
  // two_level has rates with H2 itself, so its density is used as given, without a split into para
  // and ortho.
  const auto piped = run(dir, {"-T", "20", "-n", "H2=1e5", "-N", "1e14", "--levels", "-"},
                         nlte_test::two_level);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.out.find("File  (standard input)"), std::string::npos) << piped.out;
  EXPECT_NE(piped.out.find("level  label"), std::string::npos) << piped.out;
  // --levels with --csv needs -o, since the levels go to a second file whose name is that of the
  // output with ".levels.csv" added; without -o the program refuses the pair.
  const auto csv = run(dir, {"-T", "20", "-n", "H2=1e5", "-N", "1e14,1e15", "--levels", "--csv",
                             "-o", "m.csv", "two.dat"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  const auto levels = csv_rows(read_file(dir / "m.csv.levels.csv"));
  // The header, then two levels for each of the two column densities.
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[0], (std::vector<std::string>{"tkin", "n_h2", "n_cm2", "level", "label",
                                                 "energy_k", "g", "pop"}));
  // Rows 1 and 2 are both levels of the first model, N = 1e14. pop is a fraction of all molecules,
  // so over one model's levels it adds up to 1.
  const double sum = std::stod(levels[1][7]) + std::stod(levels[2][7]);
  EXPECT_NEAR(sum, 1.0, 1e-15);
}

}  // namespace
