// Optical depth, brightness, integrated intensity and flux of one line,
// against numbers worked out independently (lte_reference.py: mpmath at
// 40 digits, the profile integrated in velocity) and in their limits.
#include "ltemodel/line_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "lte/curve_of_growth.hpp"
#include "ltemodel/input.hpp"
#include "ltemodel/populations.hpp"
#include "ltemodel_test_support.hpp"
#include "physics/constants.hpp"

namespace {

using namespace ltemodel;
using ltemodel_test::close;

struct Model {
  molfile::Molecule mol;
  explicit Model(const std::string& fixture) {
    std::string message;
    if (load_molecule((ltemodel_test::fixtures / fixture).string(), InputFormat::detect, mol,
                      message) != LoadResult::loaded)
      ADD_FAILURE() << message;
  }
  LineResult at(std::size_t j, double tex, double column, double width, double tbg,
                Populations* keep = nullptr) const {
    Populations pop;
    Boltzmann(mol.levels).at(tex, pop);
    if (keep) *keep = pop;
    return line_at(line_constants(mol, mol.lines[j], {width, tbg}), pop, tex, column);
  }
};

// Two levels (0 and 10 K, weights 1 and 3, A = 1e-5 s-1), in four
// conditions: thin-ish, very thick without a background, cold against the
// background, and at the background's own temperature.
TEST(LineModel, TwoLevelCaseAgainstIndependentNumbers) {
  const Model m("two_level.dat");
  std::istringstream in(ltemodel_test::fixture("two_level_reference.txt"));
  double tex, column, width, tbg, q, pop_u, nu_per_w, tau, tr, w, flux;
  int u, l, n = 0;
  while (in >> tex >> column >> width >> tbg >> u >> l >> q >> pop_u >> nu_per_w >> tau >> tr >>
         w >> flux) {
    Populations pop;
    const LineResult r = m.at(0, tex, column, width, tbg, &pop);
    const LineConstants k = line_constants(m.mol, m.mol.lines[0], {width, tbg});
    SCOPED_TRACE("Tex " + std::to_string(tex) + ", N " + std::to_string(column));
    EXPECT_TRUE(close(pop.partition, q, 1e-14));
    EXPECT_TRUE(close(r.pop_u, pop_u, 1e-14));
    EXPECT_TRUE(close(k.nu_per_w, nu_per_w, 1e-14));
    EXPECT_TRUE(close(r.tau, tau, 1e-13));
    EXPECT_TRUE(close(r.tr_k, tr, 1e-13));
    EXPECT_TRUE(close(r.w_kkms, w, 1e-12));
    EXPECT_TRUE(close(r.flux_cgs, flux, 1e-12));
    ++n;
  }
  EXPECT_EQ(n, 4);
}

// A line at the background's temperature is not seen, however thick.
TEST(LineModel, NoLineAgainstABackgroundAtTheSameTemperature) {
  const Model m("two_level.dat");
  for (const double t : {2.725, 10.0, 300.0}) {
    for (const double column : {1e10, 1e16, 1e40, 1e300}) {
      const LineResult r = m.at(0, t, column, 1.0, t);
      EXPECT_GT(r.tau, 0.0);
      EXPECT_EQ(r.tr_k, 0.0) << t << " K, N = " << column;
      EXPECT_EQ(r.w_kkms, 0.0) << t << " K, N = " << column;
      EXPECT_EQ(r.flux_cgs, 0.0) << t << " K, N = " << column;
    }
  }
}

// As N grows the peak saturates at J(Tex) - J(Tbg), and W keeps growing,
// like sqrt(ln tau0).  In the thin limit W = 1.0645 dv T_R.
TEST(LineModel, SaturationAndGrowthWithColumnDensity) {
  const Model m("two_level.dat");
  const double tex = 20.0;
  const double tbg = phys::cmb_temperature;
  const double width = 2.0;
  const double de = 10.0;
  const double contrast = radiation_temperature(de, tex) - radiation_temperature(de, tbg);
  EXPECT_TRUE(close(contrast, de / std::expm1(de / tex) - de / std::expm1(de / tbg), 1e-15));

  double previous_tr = 0.0;
  double previous_w = 0.0;
  for (double column = 1e8; column < 1e60; column *= 10.0) {
    const LineResult r = m.at(0, tex, column, width, tbg);
    EXPECT_GE(r.tr_k, previous_tr);
    EXPECT_GT(r.w_kkms, previous_w);
    EXPECT_LE(r.tr_k, contrast);
    previous_tr = r.tr_k;
    previous_w = r.w_kkms;
    if (r.tau > 40.0) {
      EXPECT_TRUE(close(r.tr_k, contrast, 1e-15)) << "N = " << column;
    }
    if (r.tau > 1e8) {
      const double l = std::log(r.tau);
      const double thick = phys::gaussian_area_per_fwhm * width * contrast * 2.0 *
                           std::sqrt(l / std::numbers::pi);
      EXPECT_NEAR(r.w_kkms / thick - 1.0, std::numbers::egamma / (2.0 * l), 0.3 / (l * l))
          << "N = " << column;
    }
    if (r.tau < 1e-6) {
      EXPECT_TRUE(close(r.w_kkms, phys::gaussian_area_per_fwhm * width * r.tr_k, r.tau))
          << "N = " << column;
    }
  }
}

// The thin limit without a background is linepop's relation: W = N_u /
// (N_u/W), with N_u/W = 8 pi k nu^2 1e5 / (h c^3 A).
TEST(LineModel, ThinWithoutBackgroundIsUpperColumnOverNuPerW) {
  const Model m("two_level.dat");
  for (const double tex : {3.0, 20.0, 1000.0}) {
    Populations pop;
    const double column = 1e3;
    const LineResult r = m.at(0, tex, column, 1.0, 0.0, &pop);
    const LineConstants k = line_constants(m.mol, m.mol.lines[0], {1.0, 0.0});
    EXPECT_LT(r.tau, 1e-9);
    EXPECT_TRUE(close(r.w_kkms, column * r.pop_u / k.nu_per_w, 1e-9)) << tex << " K";
  }
}

TEST(LineModel, RadiationTemperature) {
  EXPECT_EQ(radiation_temperature(10.0, 0.0), 0.0);
  EXPECT_EQ(radiation_temperature(10.0, 1e-3), 0.0);  // exp overflows: no NaN
  EXPECT_TRUE(close(radiation_temperature(10.0, 10.0), 10.0 / (std::exp(1.0) - 1.0), 1e-15));
  // Rayleigh-Jeans: J -> T - h nu / 2k for T >> h nu / k.
  EXPECT_NEAR(radiation_temperature(1e-3, 100.0), 100.0 - 5e-4, 1e-9);
}

}  // namespace
