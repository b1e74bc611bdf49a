// The transition data file reader: what it reads, and that it accepts
// exactly the files linepop accepts (linepop, run as a process, is the
// judge of every case).
#include "molfile/data_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace {

using molfile::Molecule;
using molfile::read_data_file;
using molfile::ReadError;

// A well-formed file; the cases below change it.
const std::string good =
    " title\n"
    " 3\n"
    " labels\n"
    "  J = 0\n"
    "  J = 1\n"
    "  J = 2\n"
    " levels\n"
    " 1   0.0   1\n"
    " 2   5.5   3\n"
    " 3   16.5  5\n"
    " transitions\n"
    " 2 1 7.2e-08 115.27\n"
    " 3 2 6.9e-07 230.54\n";

// `good` with line `n` (1-based) replaced by `text`.
std::string with_line(int n, const std::string& text) {
  std::string out;
  std::size_t start = 0;
  for (int i = 1; start < good.size(); ++i) {
    const std::size_t end = good.find('\n', start);
    out += i == n ? text : good.substr(start, end - start);
    out += '\n';
    start = end + 1;
  }
  return out;
}

// One input and the verdict both readers must give. In a refused case error_line is 0 when the
// file ends too early, so that no line can be blamed.
struct Case {
  const char* what;
  std::string text;
  bool accepted;
  int error_line;   // where the reader places the fault (accepted: transitions read)
};

// Its first ten characters, "  J = 0 an", are as much as a label keeps. The case that uses it
// checks acceptance, not the label.
std::string long_label_line() { return std::string("  J = 0 and much more than ten characters"); }

const std::vector<Case> cases = {
    {"the file as rotlad writes it", good, true, 2},
    {"CR LF line ends", [] {
       // Puts a carriage return before each line feed, so the line numbers stay as in `good`.
       std::string t;
       for (char c : good) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
       return t;
     }(), true, 2},
    {"no line feed after the last line", good.substr(0, good.size() - 1), true, 2},
    {"blank lines before the level count", " title\n\n  \n" + good.substr(good.find('\n') + 1), true, 2},
    {"words after the level count", with_line(2, " 3 levels, J = 0 to 2"), true, 2},
    {"tabs and commas between values", with_line(9, "2\t5.5 ,\t3"), true, 2},
    {"D exponent and a plus sign", with_line(12, " 2 1 +7.2D-08"), true, 2},
    {"a label longer than ten characters", with_line(4, long_label_line()), true, 2},
    {"values past the 120th character are not read",
     with_line(13, " 3 2 6.9e-07" + std::string(120, ' ') + "garbage"), true, 2},
    {"a transition section with no lines", good.substr(0, good.find(" 2 1 7.2e-08")), true, 0},
    {"an A in the single-precision subnormals", with_line(12, " 2 1 1e-40"), true, 2},
    {"an A of zero", with_line(12, " 2 1 0"), true, 2},
    {"the level number is not used", with_line(8, " 99 0.0 1"), true, 2},
    {"a value cut at the 120th character", with_line(9, " 2 5.5" + std::string(113, ' ') + "30"), true, 2},
    {"empty lines at the end", good + "\n  \n", true, 2},
    {"a label whose tenth byte is inside a UTF-8 character", with_line(4, "   J = 0 \xc3\xa4"), true, 2},
    // Refused.
    {"an empty line between two transitions", with_line(13, "\n 3 2 6.9e-07"), false, 13},
    {"a blank line among the levels", with_line(9, "   "), false, 9},
    {"a level line with two values", with_line(9, " 2 5.5"), false, 9},
    {"a value that is not a number", with_line(10, " 3 x 5"), false, 10},
    {"a null value", with_line(12, " 2,,1 7.2e-08"), false, 12},
    {"a comma before the first value", with_line(12, ", 2 1 7.2e-08"), false, 12},
    {"a repeat count", with_line(12, " 2 1 2*7.2e-08"), false, 12},
    {"an integer written as a real", with_line(12, " 2.0 1 7.2e-08"), false, 12},
    {"an integer beyond 32 bits", with_line(8, " 4294967297 0.0 1"), false, 8},
    {"an A beyond single precision", with_line(12, " 2 1 1e39"), false, 12},
    {"an A that underflows in single precision", with_line(12, " 2 1 1e-50"), false, 12},
    {"a level that does not exist", with_line(13, " 4 2 6.9e-07"), false, 13},
    {"level number 0", with_line(13, " 3 0 6.9e-07"), false, 13},
    {"an upward transition", with_line(13, " 2 3 6.9e-07"), false, 13},
    {"two levels of equal energy", with_line(10, " 3 5.5 5"), false, 13},
    {"a negative A", with_line(13, " 3 2 -6.9e-07"), false, 13},
    {"a weight of 0", with_line(9, " 2 5.5 0"), false, 9},
    {"a level count of 0", with_line(2, " 0"), false, 2},
    {"a negative level count", with_line(2, " -3"), false, 2},
    {"a level count that is not a number", with_line(2, " three"), false, 2},
    {"the file ends among the labels", good.substr(0, good.find("  J = 2")), false, 0},
    {"no transitions header", good.substr(0, good.find(" transitions")), false, 0},
    {"an empty file", "", false, 0},
    {"a level count far beyond the lines that follow",
     " title\n 100000000\n labels\n" + std::string(1000, '\n'), false, 0},
};

// Each text is judged twice, by the linepop process from a file and by read_data_file from memory,
// and both verdicts are held against the table. A wrong `accepted` therefore fails even if the two
// readers agree with each other.
TEST(DataFile, ReadsWhatLinepopReadsAndRefusesWhatItRefuses) {
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::write_file(dir / "data.dat", c.text);
    // A report left by the previous case would otherwise count as acceptance of this one.
    std::filesystem::remove(dir / "report.txt");
    const auto r = testsupport::run_process(LINEPOP_PATH, "data.dat\n20\nreport.txt\n", dir.path());
    // Both signs are required: an exit status of 0 without a report counts as a refusal.
    const bool linepop_accepts = r.status == 0 && std::filesystem::exists(dir / "report.txt");
    EXPECT_EQ(linepop_accepts, c.accepted) << r.out << r.err;

    Molecule mol;
    ReadError err;
    const bool ok = read_data_file(c.text, mol, err);
    EXPECT_EQ(ok, c.accepted) << err.line << ": " << err.what;
    if (ok) {
      // Holds for every accepted case, since none of them changes the level count of 3.
      EXPECT_EQ(mol.levels.size(), 3u);
      // Here error_line is the number of transitions: 2, or 0 for the section with no lines.
      EXPECT_EQ(static_cast<int>(mol.lines.size()), c.error_line);
    } else {
      EXPECT_EQ(err.line, c.error_line) << err.what;
      EXPECT_FALSE(err.what.empty());
      EXPECT_EQ(err.what.find('\n'), std::string::npos);
    }
  }
}

TEST(DataFile, AValueAcrossThe120thCharacterIsCut) {
  Molecule mol;
  ReadError err;
  // " 2 5.5" is 6 characters and the blanks bring it to 119, so the 3 is character 120 and the 0
  // is character 121. The weight is read as 3, not 30.
  ASSERT_TRUE(read_data_file(with_line(9, " 2 5.5" + std::string(113, ' ') + "30"), mol, err));
  EXPECT_EQ(mol.levels[1].weight, 3.0);
}

TEST(DataFile, Values) {
  Molecule mol;
  ReadError err;
  ASSERT_TRUE(read_data_file(with_line(4, "  a label longer than ten"), mol, err)) << err.what;
  EXPECT_EQ(mol.name, "title");
  ASSERT_EQ(mol.levels.size(), 3u);
  EXPECT_EQ(mol.levels[0].label, "a label");  // its first ten characters, trimmed
  EXPECT_EQ(mol.levels[1].label, "J = 1");
  EXPECT_EQ(mol.levels[2].energy_k, 16.5);
  EXPECT_EQ(mol.levels[2].weight, 5.0);
  // The one energy on a level line goes to energy_k; energy_cm stays 0.
  EXPECT_EQ(mol.levels[2].energy_cm, 0.0);
  EXPECT_EQ(mol.levels[2].line, 10);
  ASSERT_EQ(mol.lines.size(), 2u);
  // Level numbers count from 1 as in the file, so upper 3 is mol.levels[2].
  EXPECT_EQ(mol.lines[1].upper, 3);
  EXPECT_EQ(mol.lines[1].lower, 2);
  // A is kept as written, not rounded to single precision.
  EXPECT_EQ(mol.lines[1].a, 6.9e-07);
  // A fourth value that reads as a positive number is the measured
  // frequency in GHz; anything else there is not.
  ASSERT_TRUE(mol.lines[1].freq_ghz.has_value());
  EXPECT_EQ(*mol.lines[1].freq_ghz, 230.54);
  EXPECT_EQ(mol.lines[1].line, 13);
}

// A label is cut at its tenth byte, or before the character that byte
// falls in: never inside a UTF-8 character.
TEST(DataFile, LabelsAreCutAtACharacterBoundary) {
  // In the second row three blanks, "J = 0" and a blank fill 9 bytes, so byte 10 is the first half
  // of the two-byte character. The cut moves back before it and the trailing blank is trimmed. In
  // the last row 0xe9 could open a three-byte character, but "t" cannot continue one, so the bytes
  // count singly.
  const struct {
    std::string line;
    std::string label;
  } examples[] = {
      {"  J = 0 \xc3\xa4\xc3\xb6", "J = 0 \xc3\xa4"},     // the tenth byte ends the character
      {"   J = 0 \xc3\xa4", "J = 0"},                      // it is the first of two
      {"  J=0 \xe2\x86\x92 1", "J=0 \xe2\x86\x92"},          // three bytes, the last the tenth
      {"    J=0 \xe2\x86\x92 1", "J=0"},                    // the tenth the last but one
      {"    J=0 \xf0\x9d\x9b\xbd", "J=0"},                  // four bytes, cut after two
      {"  J = 0 \xe9t\xe9", "J = 0 \xe9t"},                 // Latin-1: byte by byte
  };
  for (const auto& c : examples) {
    Molecule mol;
    ReadError err;
    ASSERT_TRUE(read_data_file(with_line(4, c.line), mol, err)) << err.what;
    EXPECT_EQ(mol.levels[0].label, c.label) << c.line;
  }
}

// A file whose last transition line ends without a newline just after a
// value read may have been cut inside it: read, as linepop reads it, with
// a warning naming the line.
TEST(DataFile, AFileThatMayEndInsideItsLastValue) {
  // Ends right after 230.54. Cutting before "e-07 230.54" instead leaves " 3 2 6.9", still a valid
  // line because the frequency is optional, but with an A ten million times too large. Only the
  // warning shows it.
  const std::string unended = good.substr(0, good.size() - 1);
  const struct {
    const char* what;
    std::string text;
    int line;  // of the warning; 0 for none
    std::string value;
  } examples[] = {
      {"cut in the frequency", unended, 13, "230.54"},
      {"cut in the A", good.substr(0, good.find("e-07 230.54")), 13, "6.9"},
      {"with its newline", good, 0, ""},
      {"with its carriage return", unended + "\r", 0, ""},
      {"a blank after the value", unended + " ", 0, ""},
      {"a value after it that is not read", unended + " J=2-1", 0, ""},
  };
  for (const auto& c : examples) {
    SCOPED_TRACE(c.what);
    Molecule mol;
    ReadError err;
    // Starts with an entry so that the checks below also prove that the reader clears the list.
    molfile::ReadWarnings warnings{{99, "left over"}};
    ASSERT_TRUE(read_data_file(c.text, mol, err, &warnings)) << err.what;
    if (c.line == 0) {
      EXPECT_TRUE(warnings.empty());
      continue;
    }
    // Stops the test here if the list is empty, before warnings[0] is read.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].line, c.line);
    EXPECT_EQ(warnings[0].what, "the file ends in this line, without a newline, just after \"" +
                                    c.value + "\"; if the file was cut short, that value is wrong");
  }
}

TEST(DataFile, Messages) {
  const struct {
    std::string text;
    const char* what;
  } messages[] = {
      {with_line(10, " 3 x 5"), "cannot read \"x\" as a real number"},
      {with_line(12, " 2 1 2*7.2e-08"), "cannot read \"2*7.2e-08\" as a real number (repeat counts are not accepted)"},
      {with_line(12, " 2 1 1e39"), "cannot read \"1e39\" as a single-precision real number: out of range"},
      {with_line(9, " 2 5.5"), "the line holds 2 of the 3 values to be read (level number, energy, weight)"},
      {with_line(13, " 4 2 6.9e-07"), "there is no level 4 (the file has 3 levels)"},
      {with_line(13, " 2 3 6.9e-07"), "the upper level 2 does not lie above the lower level 3"},
      {with_line(9, " 2 5.5 0"), "the degeneracy of level 2 must be above 0, not 0"},
      {good.substr(0, good.find(" transitions")), "unexpected end of file after line 10, where the header of the transitions should follow"},
  };
  for (const auto& m : messages) {
    Molecule mol;
    ReadError err;
    EXPECT_FALSE(read_data_file(m.text, mol, err));
    EXPECT_EQ(err.what, m.what);
  }
}

}  // namespace
