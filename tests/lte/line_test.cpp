// One line in LTE (lte::line_at): optical depth, brightness, integrated
// intensity and flux against numbers worked out independently
// (lte_reference.py: mpmath at 40 digits, the profile integrated in
// velocity, the exact SI constants, measured frequencies) on models read
// from files, and in their limits.
#include "lte/line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "lte/partition.hpp"
#include "lte/radiation.hpp"
#include "lte_test_support.hpp"
#include "model_fixture.hpp"
#include "physics/constants.hpp"

namespace {

using lte_test::close;

struct Reference {
  std::string file;
  double tex, column, width, tbg;
  int upper, lower;
  double q, pop_u, nu_per_w, tau, tr, w, flux;
};

std::vector<Reference> references() {
  std::ifstream in(lte_test::fixtures / "line_reference.txt");
  std::vector<Reference> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    Reference r;
    s >> r.file >> r.tex >> r.column >> r.width >> r.tbg >> r.upper >> r.lower >> r.q >> r.pop_u >>
        r.nu_per_w >> r.tau >> r.tr >> r.w >> r.flux;
    EXPECT_FALSE(s.fail()) << line;
    out.push_back(r);
  }
  return out;
}

const molfile::ModelLine& find_line(const molfile::Model& m, int upper, int lower) {
  for (const molfile::ModelLine& l : m.lines)
    if (l.upper == upper && l.lower == lower) return l;
  ADD_FAILURE() << "no line " << upper << " - " << lower;
  return m.lines.front();
}

// Two levels from energies (two_level.dat: 0 and 10 K, no frequency
// given), a LAMDA file with measured frequencies and one line without
// (xy.lamda), and levels out of energy order, none at 0 K
// (offset_levels.dat): thin and thick, with and without a background, at
// the background's own temperature.
TEST(Line, AgainstIndependentNumbers) {
  const std::vector<Reference> refs = references();
  ASSERT_EQ(refs.size(), 20u);
  for (const Reference& ref : refs) {
    SCOPED_TRACE(ref.file + " at " + std::to_string(ref.tex) + " K, N " +
                 std::to_string(ref.column) + ", line " + std::to_string(ref.upper) + " - " +
                 std::to_string(ref.lower));
    const molfile::Model m = lte_test::load(ref.file);
    const lte::PartitionValue q = lte::Partition(m).at(ref.tex);
    const molfile::ModelLine& line = find_line(m, ref.upper, ref.lower);
    const lte::LineResult r = lte::line_at(line, q, ref.tex, ref.column, {ref.width, ref.tbg});
    EXPECT_TRUE(close(q.q, ref.q, 1e-15));
    EXPECT_TRUE(close(r.pop_u, ref.pop_u, 1e-14));
    EXPECT_TRUE(close(lte::upper_column_per_w(line), ref.nu_per_w, 1e-14));
    EXPECT_TRUE(close(r.tau, ref.tau, 1e-13));
    EXPECT_TRUE(close(r.ln_tau, std::log(ref.tau), 1e-14));
    EXPECT_TRUE(close(r.tr_k, ref.tr, 1e-13));
    EXPECT_TRUE(close(r.w_kkms, ref.w, 1e-12));
    EXPECT_TRUE(close(r.flux_cgs, ref.flux, 1e-12));
  }
}

// The frequency of a line is the file's where it gives one, in the
// physics too (a data file's fourth value, LAMDA's frequency column), and
// from the energies with the exact h / k where it does not.
TEST(Line, MeasuredFrequencyOrTheEnergies) {
  const molfile::Model xy = lte_test::load("xy.lamda");
  ASSERT_EQ(xy.lines.size(), 3u);
  EXPECT_EQ(xy.lines[0].freq_hz, 299.7924e9);
  EXPECT_TRUE(xy.lines[0].freq_measured);
  EXPECT_TRUE(close(xy.lines[2].freq_hz, 30.0 * 2.99792458e10, 1e-15));
  EXPECT_FALSE(xy.lines[2].freq_measured);
  EXPECT_TRUE(close(xy.lines[0].eu_k, 10.0 * 6.62607015e-27 * 2.99792458e10 / 1.380649e-16, 1e-15));

  const molfile::Model two = lte_test::load("two_level.dat");
  EXPECT_TRUE(close(two.lines[0].freq_hz, 10.0 * 1.380649e-16 / 6.62607015e-27, 1e-15));
  const molfile::Model given = lte_test::load_text(
      " two levels, a frequency given\n 2\n labels\n a\n b\n levels\n 1 0 1\n 2 10 3\n"
      " transitions\n 2 1 1e-5 208.4\n");
  EXPECT_EQ(given.lines[0].freq_hz, 208.4e9);
  // tau scales as nu^-3, N_u/W as nu^2, the flux per W as nu^3.
  const lte::PartitionValue q = lte::Partition(two).at(20.0);
  const lte::LineResult a = lte::line_at(two.lines[0], q, 20.0, 1e14, {1.0, 0.0});
  const lte::LineResult b = lte::line_at(given.lines[0], q, 20.0, 1e14, {1.0, 0.0});
  const double ratio = given.lines[0].freq_hz / two.lines[0].freq_hz;
  EXPECT_TRUE(close(b.tau, a.tau / (ratio * ratio * ratio), 1e-14));
  EXPECT_TRUE(close(lte::upper_column_per_w(given.lines[0]),
                    lte::upper_column_per_w(two.lines[0]) * ratio * ratio, 1e-14));
}

// A line at the background's temperature is not seen, however thick.
TEST(Line, NoLineAgainstABackgroundAtTheSameTemperature) {
  const molfile::Model m = lte_test::load("two_level.dat");
  const lte::Partition p(m);
  for (const double t : {2.725, 10.0, 300.0}) {
    for (const double column : {1e10, 1e16, 1e40, 1e300}) {
      const lte::LineResult r = lte::line_at(m.lines[0], p.at(t), t, column, {1.0, t});
      EXPECT_GT(r.tau, 0.0);
      EXPECT_EQ(r.tr_k, 0.0) << t << " K, N = " << column;
      EXPECT_EQ(r.w_kkms, 0.0) << t << " K, N = " << column;
      EXPECT_EQ(r.flux_cgs, 0.0) << t << " K, N = " << column;
    }
  }
}

// As N grows the peak saturates at J(Tex) - J(Tbg), and W keeps growing,
// like sqrt(ln tau0).  In the thin limit W = 1.0645 dv T_R.  Below the
// background the line is in absorption, by the same rules.
TEST(Line, SaturationAndGrowthWithColumnDensity) {
  const molfile::Model m = lte_test::load("two_level.dat");
  const molfile::ModelLine& line = m.lines[0];
  const double width = 2.0;
  for (const auto& [tex, tbg] : {std::pair{20.0, phys::cmb_temperature}, std::pair{2.0, 10.0}}) {
    SCOPED_TRACE("Tex " + std::to_string(tex) + ", Tbg " + std::to_string(tbg));
    const lte::PartitionValue q = lte::Partition(m).at(tex);
    const double contrast =
        lte::radiation_temperature(line.freq_hz, tex) - lte::radiation_temperature(line.freq_hz, tbg);
    const double sign = contrast > 0 ? 1.0 : -1.0;
    double previous_tr = 0.0;
    double previous_w = 0.0;
    for (double column = 1e8; column < 1e60; column *= 10.0) {
      const lte::LineResult r = lte::line_at(line, q, tex, column, {width, tbg});
      EXPECT_GE(sign * r.tr_k, previous_tr);
      EXPECT_GT(sign * r.w_kkms, previous_w);
      EXPECT_LE(sign * r.tr_k, sign * contrast);
      previous_tr = sign * r.tr_k;
      previous_w = sign * r.w_kkms;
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
      EXPECT_TRUE(close(r.flux_cgs, lte::flux_per_w(line.freq_hz) * r.w_kkms, 1e-15));
    }
  }
}

// The thin limit without a background is linepop's relation: W = N_u /
// (N_u/W), with N_u/W = 8 pi k nu^2 1e5 / (h c^3 A).
TEST(Line, ThinWithoutBackgroundIsUpperColumnOverNuPerW) {
  const molfile::Model m = lte_test::load("offset_levels.dat");
  const lte::Partition p(m);
  for (const double tex : {3.0, 20.0, 1000.0}) {
    const double column = 1e3;
    for (const molfile::ModelLine& line : m.lines) {
      const lte::LineResult r = lte::line_at(line, p.at(tex), tex, column, {1.0, 0.0});
      EXPECT_LT(r.tau, 1e-9);
      EXPECT_TRUE(close(r.w_kkms, column * r.pop_u / lte::upper_column_per_w(line), 1e-9))
          << tex << " K, " << line.label;
    }
  }
}

TEST(Line, RadiationTemperature) {
  const double nu = 208.4e9;  // h nu / k = 10.0016 K
  const double t_nu = nu * 6.62607015e-27 / 1.380649e-16;
  EXPECT_EQ(lte::radiation_temperature(nu, 0.0), 0.0);
  EXPECT_EQ(lte::radiation_temperature(nu, -1.0), 0.0);
  EXPECT_EQ(lte::radiation_temperature(nu, 1e-3), 0.0);  // exp overflows: no NaN
  EXPECT_TRUE(close(lte::radiation_temperature(nu, t_nu), t_nu / (std::exp(1.0) - 1.0), 1e-15));
  // Rayleigh-Jeans: J = T - h nu / 2k + (h nu / k)^2 / 12 T - ... for T >>
  // h nu / k, and T itself where h nu / k T is below the smallest double.
  EXPECT_NEAR(lte::radiation_temperature(nu, 1e6), 1e6 - t_nu / 2.0 + t_nu * t_nu / 12e6, 1e-9);
  EXPECT_EQ(lte::radiation_temperature(nu, 1e308), 1e308);
}

}  // namespace
