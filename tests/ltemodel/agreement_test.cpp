// ltemodel against linepop and against numbers worked out independently,
// on whole files.
#include <gtest/gtest.h>

#include <sstream>

#include "linepop/line_table.hpp"
#include "linepop/populations.hpp"
#include "linepop/tables.hpp"
#include "ltemodel_test_support.hpp"
#include "recio/record_io.hpp"

namespace {

using ltemodel_test::close;
using ltemodel_test::parse_csv;

// The carbon monoxide file from rotlad (examples/co.const) at 20 K, N =
// 1e16 cm-2, dv = 1 km/s, Tbg = 2.725 K, against co_20K_reference.txt,
// written by lte_reference.py (mpmath at 40 digits, W integrated over
// velocity directly) on that same file.
TEST(Agreement, CarbonMonoxideAt20KMatchesIndependentNumbers) {
  testsupport::TempDir dir;
  ltemodel_test::make_co(dir);
  const auto r = ltemodel_test::run_ltemodel(dir, {"-T", "20", "-N", "1e16", "--csv", "co.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto csv = parse_csv(r.out);
  std::istringstream ref(ltemodel_test::fixture("co_20K_reference.txt"));
  std::size_t row = 0;
  int u, l;
  double q, pop_u, nu_per_w, tau, tr, w, flux;
  while (ref >> u >> l >> q >> pop_u >> nu_per_w >> tau >> tr >> w >> flux) {
    ASSERT_LT(row, csv.rows.size());
    SCOPED_TRACE("line " + std::to_string(u) + " - " + std::to_string(l));
    EXPECT_EQ(csv.number(row, "upper"), u);
    EXPECT_EQ(csv.number(row, "lower"), l);
    EXPECT_TRUE(close(csv.number(row, "q"), q, 1e-14));
    EXPECT_TRUE(close(csv.number(row, "pop_u"), pop_u, 1e-12));
    EXPECT_TRUE(close(csv.number(row, "nu_per_w"), nu_per_w, 1e-14));
    EXPECT_TRUE(close(csv.number(row, "tau"), tau, 1e-12));
    EXPECT_TRUE(close(csv.number(row, "tr_k"), tr, 1e-12));
    EXPECT_TRUE(close(csv.number(row, "w_kkms"), w, 1e-12));
    EXPECT_TRUE(close(csv.number(row, "flux_cgs"), flux, 1e-12));
    ++row;
  }
  EXPECT_EQ(row, 20u);
  EXPECT_EQ(csv.rows.size(), 20u);
}

// With no background and a column density so small that every line is
// thin, W is the upper-level column density divided by linepop's column
// density per unit intensity, for every line; and the partition
// function is linepop's to the last bit.  linepop's numbers come from its
// own loader and analysis, called in this process.
class LinepopAgreement : public ::testing::Test {
 protected:
  void SetUp() override { recio::set_end_handler(recio::throw_run_ended); }
  void TearDown() override { recio::set_end_handler(nullptr); }

  void compare(const std::string& file, double tex) {
    SCOPED_TRACE(file + " at " + std::to_string(tex) + " K");
    linepop::getspec(recio::Text<80>((dir_ / file).string()));
    const linepop::Spectrum& s = linepop::spectrum;
    const double partfn = linepop::partition_function(tex);
    linepop::LevelTable pop;
    linepop::populations(tex, partfn, pop);
    linepop::TransitionTable nu_per_w;
    linepop::column_densities(pop, nu_per_w);

    const double column = 1e-3;
    std::ostringstream t;
    t.precision(17);
    t << tex;
    const auto r = ltemodel_test::run_ltemodel(
        dir_, {"-T", t.str(), "-N", "1e-3", "--tbg", "0", "--csv", file});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto csv = parse_csv(r.out);
    ASSERT_EQ(csv.rows.size(), static_cast<std::size_t>(s.ntrans));
    for (int j = 1; j <= s.ntrans; ++j) {
      const std::size_t row = static_cast<std::size_t>(j - 1);
      EXPECT_EQ(csv.number(row, "q"), partfn);
      EXPECT_EQ(csv.number(row, "pop_u"), pop(s.iup(j)));
      EXPECT_LT(csv.number(row, "tau"), 1e-12);
      const double w_linepop = column * pop(s.iup(j)) / nu_per_w(j);
      EXPECT_TRUE(close(csv.number(row, "w_kkms"), w_linepop, 1e-6)) << "line " << j;
      EXPECT_TRUE(close(csv.number(row, "nu_per_w"), nu_per_w(j), 1e-6)) << "line " << j;
    }
  }

  testsupport::TempDir dir_;
};

TEST_F(LinepopAgreement, CarbonMonoxideFromRotlad) {
  ltemodel_test::make_co(dir_);
  for (const double tex : {2.0, 10.0, 20.0, 75.0, 300.0}) compare("co.dat", tex);
}

TEST_F(LinepopAgreement, HandMadeFiles) {
  testsupport::write_file(dir_ / "two_level.dat", ltemodel_test::fixture("two_level.dat"));
  testsupport::write_file(dir_ / "offset.dat", ltemodel_test::fixture("offset_levels.dat"));
  for (const double tex : {5.0, 20.0, 150.0}) {
    compare("two_level.dat", tex);
    compare("offset.dat", tex);
  }
}

}  // namespace
