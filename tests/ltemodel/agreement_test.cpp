// ltemodel against linepop and against numbers worked out independently,
// on whole files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "linepop/line_table.hpp"
#include "linepop/populations.hpp"
#include "linepop/tables.hpp"
#include "ltemodel_test_support.hpp"
#include "physics/constants.hpp"
#include "recio/record_io.hpp"

namespace {

using ltemodel_test::close;
using ltemodel_test::parse_csv;

// The carbon monoxide file from rotlad (examples/co.const) at 20 K, N =
// 1e16 cm-2, dv = 1 km/s, Tbg = 2.725 K, against co_20K_reference.txt,
// written by tests/lte/lte_reference.py (mpmath at 40 digits, the exact
// SI constants, W integrated over velocity directly) on that same file.
// rotlad writes each line's frequency as a fourth value, and it is that
// frequency that the physics uses.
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

// ltemodel uses the exact SI constants, linepop the older ones (kept so
// that its reports do not change).  The thin-line column density per
// unit intensity, N_u/W = 8 pi k nu^2 1e5 / (h c^3 A), then differs by
// the ratio of k / (h c^3) between the two sets where the file gives the
// frequency, and by that of k^3 / (h^3 c^3) where the frequency comes
// from the energies, nu = (E_u - E_l) k / h: 5.61e-6 and 1.70e-5.  A data
// file's energies are in K, so the Boltzmann factors, Q and the
// populations do not depend on the constants at all.
double constants_shift(bool measured) {
  const double old_set = phys::boltzmann_k / (phys::planck_h * phys::light_speed *
                                              phys::light_speed * phys::light_speed);
  const double new_set =
      phys::si::boltzmann_k / (phys::si::planck_h * phys::si::light_speed *
                               phys::si::light_speed * phys::si::light_speed);
  const double k_over_h = (phys::si::boltzmann_k / phys::si::planck_h) /
                          (phys::boltzmann_k / phys::planck_h);
  return measured ? new_set / old_set : new_set / old_set * k_over_h * k_over_h;
}

TEST(Agreement, TheShiftOfTheConstants) {
  EXPECT_NEAR(1.0 - constants_shift(true), 5.612e-6, 1e-9);
  EXPECT_NEAR(1.0 - constants_shift(false), 1.6996e-5, 1e-9);
}

// With no background and a column density so small that every line is
// thin, W is the upper-level column density divided by N_u/W, times the
// ratio of the stimulated-emission factors that tau0 and J(Tex) take from
// the energies and from the frequency:
//
//   W = N_u / (N_u/W) x (exp(dE/T) - 1) / (exp(h nu / kT) - 1),
//
// dE = E_u - E_l.  That ratio is 1 where the frequency comes from the
// energies; where the file gives it and its energies were worked out with
// other constants (rotlad writes both with linepop's), h nu / k differs
// from dE by 5.69e-6 of it, and W by 5.69e-6 (dE/T) / (1 - exp(-dE/T)).
//
// Against linepop's own N_u/W and populations (its loader and analysis,
// called in this process), ltemodel's W is then larger by
// 1/constants_shift and smaller by that ratio: within 1e-6 (linepop holds
// A, the energy difference and the frequency in single precision: 6e-8
// each, squared and cubed).  On rotlad's CO file from 2 to 300 K that is
// a difference of 5.6e-6 (J = 1-0 at 300 K) to 3.1e-4 (J = 20-19 at 2 K,
// dE/T = 55); on files without frequencies 1.70e-5 for every line.  The
// partition function is linepop's to the last bit (to 1e-14 where the
// lowest level lies away from 0), the populations to the rounding of
// their exponent, 2.2e-16 (4 + E_u/T).
class LinepopAgreement : public ::testing::Test {
 protected:
  void SetUp() override { recio::set_end_handler(recio::throw_run_ended); }
  void TearDown() override { recio::set_end_handler(nullptr); }

  // The largest |W_ltemodel / W_linepop - 1| over the file's lines.
  double compare(const std::string& file, double tex, bool measured) {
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
    EXPECT_EQ(r.status, 0) << r.err;
    const auto csv = parse_csv(r.out);
    EXPECT_EQ(csv.rows.size(), static_cast<std::size_t>(s.ntrans));
    if (csv.rows.size() != static_cast<std::size_t>(s.ntrans)) return 1.0;
    const double shift = 1.0 / constants_shift(measured);
    double largest = 0.0;
    for (int j = 1; j <= s.ntrans; ++j) {
      const std::size_t row = static_cast<std::size_t>(j - 1);
      // Q is the same sum; a file whose lowest level lies away from 0 has
      // it formed relative to that level.
      EXPECT_TRUE(close(csv.number(row, "q"), partfn, file == "offset.dat" ? 1e-14 : 0.0));
      const double e_u = s.energy(s.iup(j));
      EXPECT_TRUE(close(csv.number(row, "pop_u"), pop(s.iup(j)), 2.2e-16 * (4.0 + e_u / tex)))
          << "line " << j;
      EXPECT_LT(csv.number(row, "tau"), 1e-12);
      const double de = e_u - s.energy(s.ilow(j));
      const double t_nu = csv.number(row, "freq_ghz") * 1e9 * phys::si::kelvin_per_hz;
      const double stimulated = std::expm1(de / tex) / std::expm1(t_nu / tex);
      if (!measured) {
        EXPECT_NEAR(stimulated, 1.0, 1e-13) << "line " << j;
      }
      const double w_linepop = column * pop(s.iup(j)) / nu_per_w(j);
      const double ratio = csv.number(row, "w_kkms") / w_linepop;
      EXPECT_NEAR(ratio / (shift * stimulated), 1.0, 1e-6) << "line " << j;
      EXPECT_NEAR(nu_per_w(j) / csv.number(row, "nu_per_w"), shift, 1e-6) << "line " << j;
      largest = std::max(largest, std::fabs(ratio - 1.0));
    }
    return largest;
  }

  testsupport::TempDir dir_;
};

TEST_F(LinepopAgreement, CarbonMonoxideFromRotlad) {
  ltemodel_test::make_co(dir_);
  double largest = 0.0;
  for (const double tex : {2.0, 10.0, 20.0, 75.0, 300.0})
    largest = std::max(largest, compare("co.dat", tex, true));
  EXPECT_GT(largest, 3.0e-4);
  EXPECT_LT(largest, 3.2e-4);
  RecordProperty("largest_w_difference", testing::PrintToString(largest));
}

TEST_F(LinepopAgreement, HandMadeFiles) {
  testsupport::write_file(dir_ / "two_level.dat", ltemodel_test::fixture("two_level.dat"));
  testsupport::write_file(dir_ / "offset.dat", ltemodel_test::fixture("offset_levels.dat"));
  double largest = 0.0;
  for (const double tex : {5.0, 20.0, 150.0}) {
    largest = std::max(largest, compare("two_level.dat", tex, false));
    largest = std::max(largest, compare("offset.dat", tex, false));
  }
  EXPECT_NEAR(largest, 1.7e-5, 1e-6);
  RecordProperty("largest_w_difference", testing::PrintToString(largest));
}

}  // namespace
