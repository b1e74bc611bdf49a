// The LAMDA reader over the layouts real files use: each variant must give
// the molecule that the plain layout gives, or the difference it states.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "lamda_fixture.hpp"
#include "molfile/lamda.hpp"
#include "physics/constants.hpp"

namespace {

using molfile::Molecule;
using molfile::ReadError;
using molfile_test::plain_lamda;
using molfile_test::with_crlf;

// Reads texts with read_lamda and compares the resulting molecule, value by value and line number
// by line number, with what is expected. read_ok reads and expect_molecule compares; plain_levels
// and plain_lines hold what the plain layout gives, and a test uses them unchanged, adjusts a
// copy, or checks single fields itself. read_ok reports a refusal with the reader's line and
// message but still returns the molecule, so a test has to check the sizes before it indexes
// levels or lines.
Molecule read_ok(const std::string& text) {
  Molecule mol;
  ReadError err;
  EXPECT_TRUE(molfile::read_lamda(text, mol, err)) << err.line << ": " << err.what;
  return mol;
}

// No energy in K here: expect_molecule derives it from energy_cm. line is the 1-based line of the
// text, with comment and blank lines counted.
struct LevelValues {
  double energy_cm;
  double weight;
  std::string label;
  int line;
};

// upper and lower are level numbers from 1, not indices into levels. An empty freq_ghz or eup_k
// means that the transition line stops before that column, which is not the same as a column
// holding 0.
struct LineValues {
  int upper, lower;
  double a;
  std::optional<double> freq_ghz, eup_k;
  int line;
};

const std::vector<LevelValues> plain_levels = {
    {0.0, 1.0, "0", 8}, {4.0, 3.0, "1", 9}, {12.0, 5.0, "2", 10}, {24.0, 7.0, "3", 11}};
const std::vector<LineValues> plain_lines = {
    {2, 1, 1.0e-6, 119.9169832, 5.76, 15},
    {3, 2, 1.0e-5, 239.8339664, 17.27, 16},
    {4, 3, 3.5e-5, 359.7509496, 34.53, 17}};

// The two ASSERTs on the sizes keep the loops from indexing past a vector that came out short.
// ASSERT needs a function returning void and leaves only this one, so the calling test goes on.
void expect_molecule(const Molecule& mol, const std::string& name, double mol_weight,
                     const std::vector<LevelValues>& levels, const std::vector<LineValues>& lines) {
  EXPECT_EQ(mol.name, name);
  EXPECT_EQ(mol.mol_weight, mol_weight);
  ASSERT_EQ(mol.levels.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_EQ(mol.levels[i].energy_cm, levels[i].energy_cm);
    // Compared exactly, so the reader has to arrive at the very double of this product: for level
    // 2, 4.0 cm^-1 times about 1.43877 is about 5.755 K.
    EXPECT_EQ(mol.levels[i].energy_k, levels[i].energy_cm * phys::kelvin_per_wavenumber);
    EXPECT_EQ(mol.levels[i].weight, levels[i].weight);
    EXPECT_EQ(mol.levels[i].label, levels[i].label);
    EXPECT_EQ(mol.levels[i].line, levels[i].line);
  }
  ASSERT_EQ(mol.lines.size(), lines.size());
  for (std::size_t j = 0; j < lines.size(); ++j) {
    SCOPED_TRACE("transition " + std::to_string(j + 1));
    EXPECT_EQ(mol.lines[j].upper, lines[j].upper);
    EXPECT_EQ(mol.lines[j].lower, lines[j].lower);
    EXPECT_EQ(mol.lines[j].a, lines[j].a);
    // An empty optional equals only another empty one, so a missing column read as 0 would fail
    // here.
    EXPECT_EQ(mol.lines[j].freq_ghz, lines[j].freq_ghz);
    EXPECT_EQ(mol.lines[j].eup_k, lines[j].eup_k);
    EXPECT_EQ(mol.lines[j].line, lines[j].line);
  }
}

TEST(LamdaLayout, PlainFile) {
  expect_molecule(read_ok(plain_lamda), "XY", 30.0, plain_levels, plain_lines);
}

// Layouts that read as the plain file does, line numbers included.
TEST(LamdaLayout, VariantsReadAsThePlainFile) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"CR LF line ends", with_crlf(plain_lamda)},
      {"other comment wording, comments after values, '!' with no blank",
       "! Molecule\nXY   ! name\n! mol. weight (amu)\n30.0!amu\n! LEVELS\n4  ! four\n"
       "! LEVEL | ENERGY [CM-1] | WEIGHT | J\n"
       "    1     0.000000000    1.0     0  ! ground\n"
       "    2     4.000000000    3.0     1!J=1\n"
       "    3    12.000000000    5.0     2    ! J = 2 \"quoted\"\n"
       "    4    24.000000000    7.0     3\n"
       "!Number of radiative transitions\n3 ! lines\n!TRANS\n"
       "    1     2     1   1.000e-06     119.9169832      5.76  ! the 1-0 line\n"
       "    2     3     2   1.000e-05     239.8339664     17.27\n"
       "    3     4     3   3.500e-05     359.7509496     34.53!\n"
       "!NUMBER OF COLLISION PARTNERS\n1\n"},
      {"tabs as separators, trailing blanks and tabs",
       "!MOLECULE\nXY \t \n!MOLECULAR WEIGHT\n\t30.0\n!NUMBER OF ENERGY LEVELS\n4\t\n!LEVELS\n"
       "\t1\t0.000000000\t1.0\t0\t\n"
       "    2     4.000000000\t    3.0\t    1   \n"
       "    3    12.000000000    5.0 \t2\n"
       "4 24 7 3\n"
       "!NUMBER OF RADIATIVE TRANSITIONS\n3  \n!TRANS\n"
       "\t1\t2\t1\t1.000e-06\t119.9169832\t5.76\n"
       "    2     3     2   1.000e-05     239.8339664     17.27   \t\n"
       "    3     4     3   3.500e-05     359.7509496     34.53\n"},
      {"integer and real weights, e/E/D exponents, signs, bare points",
       "!MOLECULE\nXY\n!MOLECULAR WEIGHT\n3.0D1\n!NUMBER OF ENERGY LEVELS\n+4\n!LEVELS\n"
       "    1     0    1     0\n"
       "    2     4.    3.000     1\n"
       "    +3    .12E2    5     2\n"
       "    4    2.4d1    0.7D+1     3\n"
       "!NUMBER OF RADIATIVE TRANSITIONS\n3\n!TRANS\n"
       "    1     2     1   1.000E-06     119.9169832      5.76\n"
       "    2     3     2   1.0D-5     239.8339664     17.27\n"
       "    3     4     3   3.5e-5     3.597509496e+2     +34.53\n"},
      {"free text and commented-out data after the last rate, no newline at the end",
       plain_lamda + "!NOTES\n!! COLLISIONS BETWEEN\n!1 2 3 4\nrates scaled from another partner\n"
                     "last line without a newline"},
      {"the collision part not well formed",
       plain_lamda.substr(0, plain_lamda.find("!NUMBER OF COLL PARTNERS")) +
           "!NUMBER OF COLL PARTNERS\nseveral\n2 XY + e  ! nobody\n1 2 3\n"},
  };
  for (const Case& c : cases) {
    // Names the variant in each failure that expect_molecule reports, whose own line is the same
    // for all of them.
    SCOPED_TRACE(c.what);
    expect_molecule(read_ok(c.text), "XY", 30.0, plain_levels, plain_lines);
  }
}

TEST(LamdaLayout, BlankLinesBetweenAndWithinSections) {
  const std::string text =
      "\n!MOLECULE\n\nXY\n!MOLECULAR WEIGHT\n30.0\n\n!NUMBER OF ENERGY LEVELS\n4\n  \n"
      "!LEVELS\n"
      "    1     0.000000000    1.0     0\n"  // line 12
      "    2     4.000000000    3.0     1\n"
      "\n"
      "    3    12.000000000    5.0     2\n"
      "    4    24.000000000    7.0     3\n"
      "\n\t\n!NUMBER OF RADIATIVE TRANSITIONS\n3\n\n!TRANS\n"
      "    1     2     1   1.000e-06     119.9169832      5.76\n"  // line 23
      "    2     3     2   1.000e-05     239.8339664     17.27\n"
      "    3     4     3   3.500e-05     359.7509496     34.53\n"
      "\n\n";
  std::vector<LevelValues> levels = plain_levels;
  levels[0].line = 12;
  levels[1].line = 13;
  levels[2].line = 15;
  levels[3].line = 16;
  std::vector<LineValues> lines = plain_lines;
  for (int j = 0; j < 3; ++j) lines[static_cast<std::size_t>(j)].line = 23 + j;
  expect_molecule(read_ok(text), "XY", 30.0, levels, lines);
}

// Quantum-number text: quotes removed, blanks (and tabs) around it
// trimmed, blanks inside kept, a trailing comment not part of it, none at
// all gives an empty label.  The name keeps its inner blanks.
TEST(LamdaLayout, LabelsAndName) {
  // Level 1 has its blanks inside the quotes, so trimming must reach there too. In level 5 the
  // inner tab comes out as one blank while the three blanks stay, and in level 6 a '!' between
  // quotes belongs to the label.
  const std::string text =
      "!MOLECULE\n  XY  (made up, v=0)   \n!MOLECULAR WEIGHT\n30.0\n!NUMBER OF ENERGY LEVELS\n6\n"
      "!LEVELS\n"
      "1 0.0 3.0  \" 00 \" \n"
      "2 1.0 9.0 \t\"1 1 0\"\t\n"
      "3 2.0 5.0  3_P_2  ! 2S+1  L  J = 3 P 2\n"
      "4 3.0 5.0\n"
      "5 4.0 5.0   0.5   a\tb  \n"
      "6 5.0 5.0   \"!not a comment\"  ! a comment\n"
      "!NUMBER OF RADIATIVE TRANSITIONS\n0\n";
  const Molecule mol = read_ok(text);
  EXPECT_EQ(mol.name, "XY  (made up, v=0)");
  ASSERT_EQ(mol.levels.size(), 6u);
  const char* labels[] = {"00", "1 1 0", "3_P_2", "", "0.5   a b", "!not a comment"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(mol.levels[i].label, labels[i]) << i;
  // A transition count of 0 is accepted, and the file may end right after it.
  EXPECT_TRUE(mol.lines.empty());
}

// Transitions with and without the frequency and upper-energy columns,
// further values ignored; a lowest level whose energy is not 0; a zero A;
// transitions in any order.
TEST(LamdaLayout, OptionalColumnsAndEnergyZero) {
  // Transition 1 goes from level 1 at 15.5 down to level 2 at -10 cm^-1: the energies decide which
  // level is the upper one, not the level numbers.
  const std::string text =
      "!MOLECULE\nXY\n!MOLECULAR WEIGHT\n30.0\n!NUMBER OF ENERGY LEVELS\n3\n!LEVELS\n"
      "1 15.5 1.0\n2 -1e1 3.0\n3 20.0 5.0\n"
      "!NUMBER OF RADIATIVE TRANSITIONS\n3\n!TRANS + UP + LOW + EINSTEINA(s^-1)\n"
      "1 1 2 1e-6\n"
      "2 3 1 -0.0 134.9\n"
      "3 3 2 2.5e-6 899.3 28.8\n";
  const Molecule mol = read_ok(text);
  ASSERT_EQ(mol.levels.size(), 3u);
  EXPECT_EQ(mol.levels[0].energy_cm, 15.5);
  // Energies stay as written; they are not shifted to put the lowest level at 0.
  EXPECT_EQ(mol.levels[1].energy_cm, -10.0);
  EXPECT_EQ(mol.levels[1].energy_k, -10.0 * phys::kelvin_per_wavenumber);
  ASSERT_EQ(mol.lines.size(), 3u);
  EXPECT_EQ(mol.lines[0].freq_ghz, std::nullopt);
  EXPECT_EQ(mol.lines[0].eup_k, std::nullopt);
  EXPECT_EQ(mol.lines[1].a, 0.0);
  // -0.0 equals 0.0, so the comparison above cannot see the sign; signbit shows that the minus of
  // the file is gone.
  EXPECT_FALSE(std::signbit(mol.lines[1].a));
  EXPECT_EQ(mol.lines[1].freq_ghz, 134.9);
  EXPECT_EQ(mol.lines[1].eup_k, std::nullopt);
  EXPECT_EQ(mol.lines[2].freq_ghz, 899.3);
  EXPECT_EQ(mol.lines[2].eup_k, 28.8);
  EXPECT_EQ(mol.lines[2].upper, 3);
  EXPECT_EQ(mol.lines[2].lower, 2);

  // Whatever follows the upper energy is not read as a number, so plain words may stand there.
  const std::string extra =
      "!MOLECULE\nXY\n!MOLECULAR WEIGHT\n30.0\n!NUMBER OF ENERGY LEVELS\n2\n!LEVELS\n"
      "1 0 1\n2 1 3\n!NUMBER OF RADIATIVE TRANSITIONS\n1\n!TRANS\n"
      "1 2 1 1e-6 29.98 1.44 more values here\n";
  const Molecule two = read_ok(extra);
  ASSERT_EQ(two.lines.size(), 1u);
  EXPECT_EQ(two.lines[0].eup_k, 1.44);
}

// The energy in K is the energy in cm^-1 times hc/k of the programs' own
// constants, so that c times the difference in cm^-1 is the frequency
// that the energies in K give.
TEST(LamdaLayout, EnergyInKelvin) {
  // Pins the constant itself; the other tests multiply by it and would not notice a wrong value.
  EXPECT_DOUBLE_EQ(phys::kelvin_per_wavenumber, 1.4387687264641837);
  const Molecule mol = read_ok(plain_lamda);
  const double delta_k = mol.levels[1].energy_k - mol.levels[0].energy_k;
  const double ghz = delta_k * phys::boltzmann_k / phys::planck_h / 1e9;
  // 4 cm^-1 times c in cm/s is about 119.917 GHz, the frequency in the fixture's first transition.
  // The tolerance of 1e-9 GHz is 1 Hz and leaves room for rounding only.
  EXPECT_NEAR(ghz, 4.0 * phys::light_speed / 1e9, 1e-9);
}

}  // namespace
