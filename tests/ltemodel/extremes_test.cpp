// ltemodel over extreme options and values: a run that ends with status 0
// never shows inf, NaN or -0, and its numbers are right; one whose answer
// a double cannot hold is refused before anything is written, status 1,
// with one line that names the line, the conditions and the quantity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ltemodel_test_support.hpp"

namespace {

using ltemodel_test::close;
using ltemodel_test::parse_csv;
using ltemodel_test::run_ltemodel;
using testsupport::TempDir;
using testsupport::write_file;

// Every field of every row after the header reads as a finite number,
// but the label and the empty ones.
::testing::AssertionResult all_finite(const std::string& csv_text) {
  const auto csv = parse_csv(csv_text);
  for (std::size_t i = 0; i < csv.rows.size(); ++i) {
    for (std::size_t j = 0; j < csv.rows[i].size(); ++j) {
      const std::string& field = csv.rows[i][j];
      if (csv.header[j] == "label" || field.empty()) continue;
      char* end = nullptr;
      const double v = std::strtod(field.c_str(), &end);
      if (end != field.c_str() + field.size() || !std::isfinite(v) || (v == 0 && field[0] == '-'))
        return ::testing::AssertionFailure() << csv.header[j] << " = \"" << field << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

class Extremes : public ::testing::Test {
 protected:
  void SetUp() override {
    ltemodel_test::copy_fixtures(dir_, {"xy.lamda"});
    // Two levels 10 K apart, as in two_level.dat, with weights of 1e308
    // (Q = 1e308 (1 + e^-0.5) at 20 K, the sum of the weights beyond a
    // double), and the same with weights of 1: the same tau, T_R and W.
    const std::string head = " two levels\n 2\n labels\n a\n b\n levels\n";
    write_file(dir_ / "heavy.dat", head + " 1 0 1e308\n 2 10 1e308\n transitions\n 2 1 1e-5\n");
    write_file(dir_ / "light.dat", head + " 1 0 1\n 2 10 1\n transitions\n 2 1 1e-5\n");
    write_file(dir_ / "heavier.dat",
               " three levels\n 3\n labels\n a\n b\n c\n levels\n 1 0 1e308\n 2 10 1e308\n"
               " 3 20 1e308\n transitions\n 2 1 1e-5\n");
  }
  TempDir dir_;
};

TEST_F(Extremes, EveryRunIsFiniteOrRefused) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* refused;  // the quantity named when refused
  } cases[] = {
      {{"-T", "20", "-N", "1e16", "-w", "1e270"}, 0, ""},
      {{"-T", "20", "-N", "1e300", "-w", "1e-300"}, 1, "tau"},
      {{"-T", "20", "-N", "1e300", "-w", "1e-10"}, 0, ""},
      {{"-T", "20", "-N", "1e300", "-w", "1e-30"}, 1, "tau"},
      {{"-T", "1e308", "-N", "0", "-w", "1e300"}, 0, ""},
      {{"-T", "1e308", "-N", "1e16", "-w", "1e300"}, 0, ""},
      {{"-T", "1e308", "-N", "1e300", "-w", "1e-300"}, 0, ""},
      {{"-T", "1e308", "-N", "1e300", "-w", "1e308", "--tbg", "0"}, 0, ""},
      {{"-T", "1e-306", "-N", "1e16"}, 0, ""},
      {{"-T", "1e-306", "-N", "1e300", "-w", "1e-300"}, 1, "tau"},
      {{"-T", "4.9e-324", "-N", "1e16"}, 0, ""},
      {{"-T", "20", "-N", "1e-300"}, 0, ""},
      {{"-T", "20", "-N", "1e12", "--tbg", "1e308"}, 0, ""},
      {{"-T", "20", "-N", "1e16", "--tbg", "1e308"}, 1, "W"},
      {{"-T", "20", "-N", "1e20", "--tbg", "1e308", "-w", "10"}, 1, "W"},
      {{"-T", "1e308", "--partition"}, 0, ""},
      {{"-T", "1e308"}, 0, ""},
      {{"-T", "20", "-N", "1e300", "-w", "1e300"}, 0, ""},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.insert(args.end(), {"--csv", "xy.lamda"});
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const auto r = run_ltemodel(dir_, args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_TRUE(all_finite(r.out));
      EXPECT_GT(parse_csv(r.out).rows.size(), 0u);
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("ltemodel: line \"", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(std::string(": ") + c.refused + " is beyond the range of a double"),
                std::string::npos)
          << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

// Refused runs write nothing, not even to an earlier output file; in a
// readable table neither.
TEST_F(Extremes, ARefusalWritesNothing) {
  write_file(dir_ / "out.csv", "earlier\n");
  const auto r = run_ltemodel(dir_, {"-T", "10,20", "-N", "1e14,1e300", "-w", "1e-300", "-o", "out.csv",
                                     "xy.lamda"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(testsupport::read_file(dir_ / "out.csv"), "earlier\n");
  const auto table = run_ltemodel(dir_, {"-T", "10,20", "-N", "1e14,1e300", "-w", "1e-300", "xy.lamda"});
  EXPECT_EQ(table.status, 1);
  EXPECT_EQ(table.out, "");
  EXPECT_EQ(table.err,
            "ltemodel: line \"J=1 - J=0\" at 10 K and N = 1e+300 cm-2: tau is beyond the range of a "
            "double (above 1.8e308); nothing was written\n");
}

// Weights of 1e308: the level sum overflows, the shares do not.  Q is
// shown while it is a double and refused beyond; tau, T_R and W are those
// of weights 1.
TEST_F(Extremes, HugeWeights) {
  const auto heavy = run_ltemodel(dir_, {"-T", "20", "-N", "1e16", "--csv", "heavy.dat"});
  const auto light = run_ltemodel(dir_, {"-T", "20", "-N", "1e16", "--csv", "light.dat"});
  ASSERT_EQ(heavy.status, 0) << heavy.err;
  ASSERT_TRUE(all_finite(heavy.out));
  const auto a = parse_csv(heavy.out);
  const auto b = parse_csv(light.out);
  EXPECT_TRUE(close(a.number(0, "q"), 1e308 * b.number(0, "q"), 1e-15));
  // The shares come through ln Q = 710, whose own rounding (1.1e-16 x
  // 710) they carry.
  for (const char* column : {"pop_u", "tau", "tr_k", "w_kkms", "flux_cgs"})
    EXPECT_TRUE(close(a.number(0, column), b.number(0, column), 2e-13)) << column;
  const auto heavier = run_ltemodel(dir_, {"-T", "20", "-N", "1e16", "--csv", "heavier.dat"});
  EXPECT_EQ(heavier.status, 1);
  EXPECT_EQ(heavier.err,
            "ltemodel: at 20 K: the partition function Q is beyond the range of a double (above "
            "1.8e308); nothing was written\n");
}

// A of 1e280 (read from a LAMDA file): tau0 = 1e285 times that of A =
// 1e-5, and W finite (about 2 sqrt(ln tau0 / pi) dv (J - J_bg)).
TEST_F(Extremes, HugeEinsteinA) {
  const std::string xy = ltemodel_test::fixture("xy.lamda");
  std::string big = xy;
  big.replace(big.find("2.0e-05"), 7, "2.0e280");
  write_file(dir_ / "big.lamda", big);
  const auto r = run_ltemodel(dir_, {"-T", "20", "-N", "1e16", "--csv", "big.lamda"});
  if (r.status == 1) {
    // The reader may refuse an A so far beyond any molecule's: then it
    // says so, naming the file's line.
    EXPECT_EQ(r.err.rfind("ltemodel: big.lamda:", 0), 0u) << r.err;
    return;
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(all_finite(r.out));
  const auto a = parse_csv(r.out);
  const auto b = parse_csv(run_ltemodel(dir_, {"-T", "20", "-N", "1e16", "--csv", "xy.lamda"}).out);
  EXPECT_TRUE(close(a.number(0, "tau"), b.number(0, "tau") * 1e285, 1e-13));
  EXPECT_TRUE(close(a.number(0, "nu_per_w"), b.number(0, "nu_per_w") / 1e285, 1e-14));
  EXPECT_GT(a.number(0, "w_kkms"), 100.0);
  EXPECT_LT(a.number(0, "w_kkms"), 1000.0);
}

}  // namespace

namespace {

// A line whose A is 0 emits nothing: its N_u/W has no value, an empty
// CSV field and a "-" in the table, never inf; its tau, T_R and W are 0.
TEST_F(Extremes, ZeroEinsteinA) {
  std::string xy = ltemodel_test::fixture("xy.lamda");
  xy.replace(xy.find("2.0e-05"), 7, "0.0");
  write_file(dir_ / "dark.lamda", xy);
  const auto r = run_ltemodel(dir_, {"-T", "20", "-N", "1e16", "--csv", "dark.lamda"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(all_finite(r.out));
  const auto csv = parse_csv(r.out);
  ASSERT_GE(csv.rows.size(), 1u);
  ASSERT_EQ(csv.rows[0].at(csv.column("label")), "J=1 - J=0");
  EXPECT_EQ(csv.rows[0].at(csv.column("nu_per_w")), "");
  for (const char* column : {"aul", "tau", "tr_k", "w_kkms", "flux_cgs"})
    EXPECT_EQ(csv.rows[0].at(csv.column(column)), "0") << column;
  const auto table = run_ltemodel(dir_, {"-T", "20", "-N", "1e16", "dark.lamda"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out.find("inf"), std::string::npos) << table.out;
  // After the label: frequency, E_u, g_u, A, the population, N_u/W.
  std::istringstream row(table.out.substr(table.out.rfind("J=1 - J=0") + 9));
  std::vector<std::string> values;
  for (std::string v; row >> v;) values.push_back(v);
  ASSERT_GE(values.size(), 6u) << table.out;
  EXPECT_EQ(values[5], "-") << table.out;
}

}  // namespace
