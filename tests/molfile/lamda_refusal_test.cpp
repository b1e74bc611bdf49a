// The faults the LAMDA reader refuses: the line it names and what it says.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lamda_fixture.hpp"
#include "molfile/lamda.hpp"

namespace {

using molfile::Molecule;
using molfile::ReadError;
using molfile_test::plain_lamda;

// Gives read_lamda texts that it must refuse and compares the line and the whole message it
// reports. Apart from two written out, the texts are plain_lamda with a line changed or its end
// cut off: plain_lines splits it, with_line and first_lines alter the pieces, and joined puts them
// together again. The tables of cases go through expect_refused, which also wants the molecule
// back empty. As messages are compared in full, rewording one in the reader means changing it here
// too.
std::vector<std::string> plain_lines() {
  std::vector<std::string> lines;
  std::istringstream in(plain_lamda);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// getline dropped the newlines, so each line gets one back, the last included; unaltered lines
// give plain_lamda again, character for character.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The plain file with its 1-based line n replaced.
std::string with_line(int n, const std::string& text) {
  std::vector<std::string> lines = plain_lines();
  // at() throws for a line the file does not have. That includes n = 0, where n - 1 becomes a huge
  // size_t.
  lines.at(static_cast<std::size_t>(n - 1)) = text;
  return joined(lines);
}

// The plain file's first n lines.
std::string first_lines(int n) {
  std::vector<std::string> lines = plain_lines();
  // n must not exceed the number of lines: resize would then add empty lines instead of failing.
  lines.resize(static_cast<std::size_t>(n));
  return joined(lines);
}

// line is the 1-based line that the error must name, or 0 for a text without lines. message leaves
// the line number out, as the reader reports that separately.
struct Case {
  const char* what;
  std::string text;
  int line;
  std::string message;
};

void expect_refused(const Case& c) {
  SCOPED_TRACE(c.what);
  Molecule mol;
  // Set beforehand so that a reader which fails early without clearing mol is caught, as with the
  // empty text, where no name is ever read.
  mol.name = "left over";
  ReadError err;
  EXPECT_FALSE(molfile::read_lamda(c.text, mol, err));
  EXPECT_EQ(err.line, c.line);
  EXPECT_EQ(err.what, c.message);
  EXPECT_TRUE(mol.name.empty() && mol.levels.empty() && mol.lines.empty());
}

TEST(LamdaRefusal, CountsThatDoNotMatchTheLines) {
  const Case cases[] = {
      {"level count too large", with_line(6, "5"), 13,
       "level 5 of 5 needs a number, an energy and a weight; this line holds 1 value "
       "(does the number of levels match the level lines?)"},
      {"level count too small", with_line(6, "3"), 11,
       "more level lines than the 3 levels the file announces"},
      {"transition count too large", with_line(13, "4"), 19,
       "transition 4 of 4 needs a number, an upper and a lower level and an A; this line "
       "holds 1 value (does the number of radiative transitions match the transition lines?)"},
      {"transition count too small", with_line(13, "2"), 17,
       "more transition lines than the 2 radiative transitions the file announces"},
      {"no transitions announced, some listed", with_line(13, "0"), 15,
       "more transition lines than the 0 radiative transitions the file announces"},
      {"the file ends among the levels", first_lines(9), 9,
       "the file ends after 2 of the 4 levels"},
      {"the file ends among the transitions", first_lines(16), 16,
       "the file ends after 2 of the 3 radiative transitions"},
  };
  for (const Case& c : cases) expect_refused(c);
}

TEST(LamdaRefusal, MissingValuesAndCounts) {
  const Case cases[] = {
      {"empty file", "", 0, "the file ends before the molecule's name"},
      {"comments only", "!MOLECULE\n\n!WEIGHT\n", 3, "the file ends before the molecule's name"},
      {"no molecular weight", first_lines(3), 3, "the file ends before the molecular weight"},
      {"no level count", first_lines(5), 5, "the file ends before the number of levels"},
      {"no transition count", first_lines(12), 12,
       "the file ends before the number of radiative transitions"},
      {"level without its weight", with_line(9, "    2     4.000000000"), 9,
       "level 2 of 4 needs a number, an energy and a weight; this line holds 2 values "
       "(does the number of levels match the level lines?)"},
      {"transition without its A", with_line(16, "    2     3     2"), 16,
       "transition 2 of 3 needs a number, an upper and a lower level and an A; this line "
       "holds 3 values (does the number of radiative transitions match the transition lines?)"},
      {"level count with a second value", with_line(6, "4 5"), 6,
       "expected the number of levels alone on its line, found 2 values"},
      {"no levels", with_line(6, "0"), 6, "the number of levels is 0; at least 1 is needed"},
      {"negative transition count", with_line(13, "-1"), 13,
       "the number of radiative transitions is -1; it cannot be negative"},
  };
  for (const Case& c : cases) expect_refused(c);
}

// Levels and transitions must be numbered 1, 2, 3 and so on in file order, and a transition may
// name only levels from 1 to the level count. A number that does not fit an integer is reported as
// unreadable, not as out of order.
TEST(LamdaRefusal, NumbersOutOfOrderOrRange) {
  const Case cases[] = {
      {"level numbered out of order", with_line(9, "    3     4.0    3.0     1"), 9,
       "level number 3 where 2 was expected"},
      {"transition numbered out of order", with_line(16, "    5     3     2   1.0e-05"), 16,
       "transition number 5 where 2 was expected"},
      {"upper level beyond the last", with_line(16, "    2     5     2   1.0e-05"), 16,
       "the upper level of transition 2 is 5, not a level (1 to 4)"},
      {"lower level 0", with_line(16, "    2     3     0   1.0e-05"), 16,
       "the lower level of transition 2 is 0, not a level (1 to 4)"},
      {"level number too large for an integer", with_line(9, "99999999999 4.0 3.0"), 9,
       "cannot read \"99999999999\" as a level number"},
  };
  for (const Case& c : cases) expect_refused(c);
}

// A value must be readable to its last character: "1.0e" is not taken as 1.0, nor "239.8GHz" as
// 239.8. Counts and level numbers must be written as integers, so "4.0" is refused although its
// value is whole.
TEST(LamdaRefusal, UnreadableValues) {
  // 1.5e308 fits a double, but times about 1.43877 for the energy in K it is about 2.16e308, above
  // the largest double of about 1.8e308. The control character must appear in the message as the
  // visible text \x01. The long value has 51 characters, of which the message shows 40. The 5000
  // are "3." with 4998 zeros, or 4999 zeros before a 4: their length alone refuses them, whatever
  // their value.
  const Case cases[] = {
      {"molecular weight", with_line(4, "thirty"), 4,
       "cannot read \"thirty\" as the molecular weight"},
      {"level count", with_line(6, "4.0"), 6, "cannot read \"4.0\" as the number of levels"},
      {"level number", with_line(9, "2.0 4.0 3.0"), 9, "cannot read \"2.0\" as a level number"},
      {"energy", with_line(9, "2 4.0.0 3.0"), 9, "cannot read \"4.0.0\" as the energy of level 2"},
      {"energy with a control character", with_line(9, "2 4\x01 3.0"), 9,
       "cannot read \"4\\x01\" as the energy of level 2"},
      {"energy too large", with_line(9, "2 1e999 3.0"), 9,
       "the energy of level 2 \"1e999\" is out of range"},
      {"energy too large in K", with_line(9, "2 1.5e308 3.0"), 9,
       "the energy of level 2 \"1.5e308\" is out of range"},
      {"weight", with_line(9, "2 4.0 three"), 9, "cannot read \"three\" as the weight of level 2"},
      {"transition count", with_line(13, "three"), 13,
       "cannot read \"three\" as the number of radiative transitions"},
      {"upper level", with_line(16, "2 x 2 1e-5"), 16,
       "cannot read \"x\" as the upper level of transition 2"},
      {"A", with_line(16, "2 3 2 1.0e"), 16,
       "cannot read \"1.0e\" as the A coefficient of transition 2"},
      {"A too small to hold", with_line(16, "2 3 2 1e-999"), 16,
       "the A coefficient of transition 2 \"1e-999\" is out of range"},
      {"frequency", with_line(16, "2 3 2 1e-5 239.8GHz"), 16,
       "cannot read \"239.8GHz\" as the frequency of transition 2"},
      {"upper energy", with_line(16, "2 3 2 1e-5 239.8 x"), 16,
       "cannot read \"x\" as the upper energy of transition 2"},
      {"a long value is cut", with_line(9, "2 " + std::string(50, '7') + "x 3.0"), 9,
       "cannot read \"" + std::string(40, '7') + "...\" as the energy of level 2"},
      // A number longer than any reader here takes is said to be so, not
      // called unreadable.
      {"a number of 5000 characters", with_line(9, "2 4.0 3." + std::string(4998, '0')), 9,
       "the weight of level 2 is written with 5000 characters: more than the 4096 a number may "
       "have"},
      {"a count of 5000 characters", with_line(6, std::string(4999, '0') + "4"), 6,
       "the number of levels is written with 5000 characters: more than the 4096 a number may "
       "have"},
  };
  for (const Case& c : cases) expect_refused(c);
}

TEST(LamdaRefusal, ValuesLinepopWouldMisuse) {
  std::vector<std::string> equal = plain_lines();
  equal[9] = "    3     4.0    5.0     2";
  const Case cases[] = {
      {"upper below lower", with_line(16, "2 2 3 1e-5"), 16,
       "the upper level 2 of transition 2 does not lie above its lower level 3 (4 against 12 cm-1)"},
      {"upper level at the energy of the lower", joined(equal), 16,
       "the upper level 3 of transition 2 does not lie above its lower level 2 (4 against 4 cm-1)"},
      {"negative A", with_line(16, "2 3 2 -1e-5"), 16,
       "the A coefficient of transition 2 is negative (-1e-05)"},
      {"weight 0", with_line(9, "2 4.0 0"), 9, "the weight of level 2 is 0; it must be above 0"},
      {"negative weight", with_line(9, "2 4.0 -3.0"), 9,
       "the weight of level 2 is -3; it must be above 0"},
      {"a transition repeated", with_line(17, "3 3 2 3.5e-5"), 17,
       "transition 3 repeats the levels 3 -> 2 of transition 2"},
  };
  for (const Case& c : cases) expect_refused(c);
}

// One rule for A in every program: the single precision in which
// linepop reads it.  Subnormal singles are held; a value that becomes 0
// or infinite there is not.
TEST(LamdaRefusal, AOutsideSinglePrecision) {
  // The largest single is about 3.4e38, so 1e39 is too large; 1e-50 lies far below the least
  // subnormal of about 1.4e-45 and would become 0.
  const Case cases[] = {
      {"too large for a single", with_line(16, "2 3 2 1e39"), 16,
       "the A coefficient of transition 2 is 1e+39, beyond the single precision in which linepop "
       "reads it"},
      {"far beyond a single, a double still", with_line(16, "2 3 2 1e300"), 16,
       "the A coefficient of transition 2 is 1e+300, beyond the single precision in which "
       "linepop reads it"},
      {"so small that it is 0 as a single", with_line(16, "2 3 2 1e-50"), 16,
       "the A coefficient of transition 2 is 1e-50, beyond the single precision in which linepop "
       "reads it"},
  };
  for (const Case& c : cases) expect_refused(c);
  // A zero written as such is held, with either sign: only a value other than 0 that turns into 0
  // is refused.
  for (const char* held : {"2 3 2 1e-40", "2 3 2 3.4e38", "2 3 2 0", "2 3 2 -0"}) {
    SCOPED_TRACE(held);
    Molecule mol;
    ReadError err;
    EXPECT_TRUE(molfile::read_lamda(with_line(16, held), mol, err)) << err.what;
  }
  EXPECT_TRUE(molfile::fits_single_precision(1.401298464324817e-45));  // the least subnormal
  EXPECT_FALSE(molfile::fits_single_precision(7.006e-46));             // below half of it
  // The largest single is about 3.40282347e38, and from about 3.40282357e38 on values round to
  // infinity; this one lies just above that.
  EXPECT_FALSE(molfile::fits_single_precision(3.4028236e38));          // rounds to infinity
}

// A frequency is a positive number whose value in Hz a double holds.
TEST(LamdaRefusal, FrequenciesThatAreNone) {
  // A frequency may be left out, but a 0 does not stand for a missing one. 1e308 GHz is a valid
  // double, yet times 1e9 it would be 1e317 Hz, which is not; 1e309 already fails when it is read,
  // so its message has no unit.
  const Case cases[] = {
      {"zero", with_line(16, "2 3 2 1e-5 0"), 16,
       "the frequency of transition 2 is 0 GHz; it must be above 0"},
      {"negative zero", with_line(16, "2 3 2 1e-5 -0.0"), 16,
       "the frequency of transition 2 is -0 GHz; it must be above 0"},
      {"negative", with_line(16, "2 3 2 1e-5 -239.8"), 16,
       "the frequency of transition 2 is -239.8 GHz; it must be above 0"},
      {"beyond a double in Hz", with_line(16, "2 3 2 1e-5 1e308"), 16,
       "the frequency of transition 2 \"1e308\" GHz is out of range"},
      {"beyond a double", with_line(16, "2 3 2 1e-5 1e309"), 16,
       "the frequency of transition 2 \"1e309\" is out of range"},
  };
  for (const Case& c : cases) expect_refused(c);
}

}  // namespace
