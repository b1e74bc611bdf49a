// The model of a catalogue: A from the intensity at 300 K with the
// species' own Q(300), against LAMDA's CO values and the formula written
// out; frequencies, energies and labels as the model carries them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue_fixture.hpp"
#include "molfile/catalogue.hpp"
#include "physics/constants.hpp"

namespace {

using molfile::Catalogue;
using molfile::Model;
using molfile::PartitionTable;
using molfile::ReadError;
using molfile_test::catalogue_fixture;
using molfile_test::co_card;
using molfile_test::with_columns;

Catalogue cards(const std::string& text) {
  Catalogue cat;
  ReadError err;
  EXPECT_TRUE(molfile::read_catalogue(text, cat, err)) << err.line << ": " << err.what;
  return cat;
}

PartitionTable table(const std::string& text, int tag) {
  PartitionTable t;
  ReadError err;
  EXPECT_TRUE(molfile::read_partition_table(text, tag, t, err)) << err.line << ": " << err.what;
  return t;
}

Model model(const Catalogue& cat, const PartitionTable& t) {
  Model m;
  ReadError err;
  EXPECT_TRUE(molfile::catalogue_model(cat, t, m, err)) << err.line << ": " << err.what;
  return m;
}

bool close(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::fabs(b); }

// 8 pi 1e4 / c^2 with c = 2.99792458e10 cm/s exactly, to ten digits.
TEST(CatalogueModel, IntensityFactor) {
  EXPECT_NEAR(molfile::catalogue_a_factor, 2.796394594e-16, 0.5e-25);
  EXPECT_EQ(molfile::catalogue_temperature, 300.0);
}

// JPL's CO cards with Q(300) from its species directory give LAMDA's A
// values (both rounded: LGINT and log Q to 1e-4 dex, LAMDA to 4 digits).
TEST(CatalogueModel, CarbonMonoxideAsLamda) {
  const Catalogue cat = cards(catalogue_fixture("co_28001.cat"));
  const PartitionTable t = table(catalogue_fixture("jpl_catdir_rows.cat"), cat.tag);
  const Model m = model(cat, t);
  EXPECT_EQ(m.kind, molfile::FileKind::catalogue);
  EXPECT_EQ(m.name, "tag 28001");
  EXPECT_EQ(m.tag, 28001);
  EXPECT_TRUE(m.levels.empty());
  ASSERT_TRUE(m.table.has_value());
  EXPECT_EQ(m.table->q, t.q);
  EXPECT_EQ(m.table->t_k, t.t_k);

  const struct {
    const char* label;
    double freq_mhz, elo_cm, gu, lamda_a;
  } expected[] = {
      {"1 - 0", 115271.2018, 0.0, 3, 7.203e-08},
      {"2 - 1", 230538.0000, 3.8450, 5, 6.910e-07},
      {"3 - 2", 345795.9899, 11.5350, 7, 2.497e-06},
      {"6 - 5", 691473.0763, 57.6704, 13, 2.137e-05},
  };
  ASSERT_EQ(m.lines.size(), std::size(expected));
  const double hc_k = phys::si::kelvin_per_wavenumber;
  for (std::size_t i = 0; i < m.lines.size(); ++i) {
    const molfile::ModelLine& l = m.lines[i];
    const auto& e = expected[i];
    SCOPED_TRACE(e.label);
    EXPECT_EQ(l.label, e.label);
    EXPECT_TRUE(close(l.a, e.lamda_a, 6e-4)) << l.a;
    EXPECT_DOUBLE_EQ(l.freq_hz, e.freq_mhz * 1e6);
    EXPECT_TRUE(l.freq_measured);
    EXPECT_EQ(l.el_k, e.elo_cm * hc_k);
    EXPECT_DOUBLE_EQ(l.eu_k, (e.elo_cm + e.freq_mhz / 29979.2458) * hc_k);
    // E_u - E_l is h nu / k, with the exact constants.
    EXPECT_TRUE(close(l.eu_k - l.el_k, l.freq_hz * 6.62607015e-27 / 1.380649e-16, 1e-12));
    EXPECT_EQ(l.gu, e.gu);
    EXPECT_EQ(l.upper, 0);
    EXPECT_EQ(l.lower, 0);
    EXPECT_EQ(l.source_line, static_cast<int>(i) + 1);
  }
}

// A = 10^LGINT nu^2 Q(300) / (g_u (e^(-E_l/300) - e^(-E_u/300))) times
// the factor, written out; Q(300) interpolated where the table has no
// 300 K row.
TEST(CatalogueModel, FormulaWrittenOut) {
  std::string card = with_columns(co_card, 1, "  100000.0000");
  card = with_columns(card, 22, " -4.0000");
  card = with_columns(card, 32, "   10.0000");
  card = with_columns(card, 42, "  5");
  const Catalogue cat = cards(card);
  const double c2 = 1.438776877;  // h c / k, K per cm^-1
  const double el = 10.0 * c2;
  const double eu = (10.0 + 100000.0 / 29979.2458) * c2;
  const double a_q50 = 1e-4 * 1e10 * 50.0 / (5.0 * (std::exp(-el / 300) - std::exp(-eu / 300))) *
                       2.796394594e-16;
  const Model m = model(cat, table("# T Q\n150 50\n300 50\n", 0));
  ASSERT_EQ(m.lines.size(), 1u);
  EXPECT_TRUE(close(m.lines[0].a, a_q50, 1e-9)) << m.lines[0].a << " " << a_q50;
  // Q = 40 (T / 200 K): Q(300) = 60.
  const Model between = model(cat, table("200 40\n400 80\n", 0));
  EXPECT_TRUE(close(between.lines[0].a, m.lines[0].a * 60.0 / 50.0, 1e-12));
}

TEST(CatalogueModel, AThatCannotBeHeld) {
  const struct {
    const char* lgint;
    std::string message;
  } cases[] = {
      {" 400.000", "the Einstein A from this card's intensity is not a finite number"},
      {"-400.000", "the Einstein A from this card's intensity is below the smallest number held"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lgint);
    const Catalogue cat =
        cards(co_card + "\n\n" + with_columns(with_columns(co_card, 1, "  115272.0000"), 22, c.lgint) + "\n");
    Model m;
    m.name = "untouched";
    ReadError err;
    EXPECT_FALSE(molfile::catalogue_model(cat, table("150 100\n300 100\n", 0), m, err));
    EXPECT_EQ(err.line, 3);
    EXPECT_EQ(err.what, c.message);
    EXPECT_EQ(m.name, "untouched");
  }
  Model m;
  ReadError err;
  EXPECT_FALSE(molfile::catalogue_model(cards(co_card), PartitionTable{}, m, err));
  EXPECT_EQ(err.what, "the partition table holds no value");
}

}  // namespace
