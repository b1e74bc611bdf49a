// What the LAMDA reader notices without refusing the file: a frequency
// that its levels' energies do not give, and a file that may have been
// cut inside its last value.  Each warning names its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lamda_fixture.hpp"
#include "molfile/lamda.hpp"

namespace {

using molfile::Molecule;
using molfile::ReadError;
using molfile::ReadWarnings;
using molfile_test::plain_lamda;

// `text` with its 1-based line n replaced.
std::string with_line(int n, const std::string& line, const std::string& text = plain_lamda) {
  std::string out;
  std::size_t start = 0;
  for (int i = 1; start < text.size(); ++i) {
    const std::size_t end = text.find('\n', start);
    out += (i == n ? line : text.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out;
}

// The plain file's first n lines, and `tail` after them.
std::string first_lines(int n, const std::string& tail) {
  std::size_t end = 0;
  for (int i = 0; i < n; ++i) end = plain_lamda.find('\n', end) + 1;
  return plain_lamda.substr(0, end) + tail;
}

struct Warned {
  int line;
  std::string what;
  bool operator==(const Warned&) const = default;
};

void PrintTo(const Warned& w, std::ostream* os) { *os << w.line << ": " << w.what; }

std::vector<Warned> warnings_of(const std::string& text) {
  Molecule mol;
  ReadError err;
  ReadWarnings warnings{{99, "left over"}};
  EXPECT_TRUE(molfile::read_lamda(text, mol, err, &warnings)) << err.line << ": " << err.what;
  std::vector<Warned> out;
  for (const auto& w : warnings) out.push_back({w.line, w.what});
  return out;
}

struct Case {
  const char* what;
  std::string text;
  std::vector<Warned> warnings;
};

TEST(LamdaWarnings, AFrequencyThatTheEnergiesDoNotGive) {
  // Levels 2 and 3 written to the whole cm^-1: each may be 0.5 cm^-1
  // (15 GHz) off, so transition 2 (8 cm^-1, 239.8 GHz) may be 30 GHz off.
  const std::string coarse =
      with_line(10, "    3    12    5.0     2", with_line(9, "    2     4    3.0     1"));
  const Case cases[] = {
      {"the frequencies that the energies give", plain_lamda, {}},
      // 8 cm^-1 apart: 239.8339664 GHz, and 1 part in 10^4 of it is 0.024.
      {"within 1 part in 10^4", with_line(16, "2 3 2 1e-5 239.85"), {}},
      {"beyond it", with_line(16, "2 3 2 1e-5 239.86"),
       {{16, "the frequency of transition 2, 239.86 GHz, is not the 239.834 GHz that its "
             "levels' energies give"}}},
      {"in MHz", with_line(15, "1 2 1 1e-6 119916.9832"),
       {{15, "the frequency of transition 1, 119916.9832 GHz, is not the 119.917 GHz that its "
             "levels' energies give"}}},
      {"two of them", with_line(17, "3 4 3 3.5e-5 1e5", with_line(15, "1 2 1 1e-6 1.2e-3")),
       {{15, "the frequency of transition 1, 1.2e-3 GHz, is not the 119.917 GHz that its levels' "
             "energies give"},
        {17, "the frequency of transition 3, 1e5 GHz, is not the 359.7509 GHz that its levels' "
             "energies give"}}},
      {"within what energies written coarsely allow", with_line(16, "2 3 2 1e-5 269.8", coarse), {}},
      {"beyond even that", with_line(16, "2 3 2 1e-5 270.0", coarse),
       {{16, "the frequency of transition 2, 270.0 GHz, is not the 239.834 GHz that its levels' "
             "energies give"}}},
      // Written to 0.1 GHz, the frequency may be 0.05 off: within that,
      // however little the energies allow.
      {"a frequency written coarsely", with_line(15, "1 2 1 1e-6 1.2e2"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(warnings_of(c.text), c.warnings);
  }
}

// A file that ends without a newline just after a value read in its last
// line may have been cut inside that value (4.613e-03 cut to 4.61): read,
// with a warning.  A newline, a carriage return, a comment or a value
// that is not read after it says that the value is whole.
TEST(LamdaWarnings, AFileThatMayEndInsideItsLastValue) {
  const std::string last = "    3     4     3   3.500e-05     359.7509496     34.53";
  const std::string note = "; if the file was cut short, that value is wrong";
  const Case cases[] = {
      {"cut in the upper energy", first_lines(16, last.substr(0, last.size() - 1)),
       {{17, "the file ends in this line, without a newline, just after \"34.5\"" + note}}},
      {"cut in the A", first_lines(16, "    3     4     3   3.5"),
       {{17, "the file ends in this line, without a newline, just after \"3.5\"" + note}}},
      {"cut in the frequency", first_lines(16, "    3     4     3   3.500e-05     359.75"),
       {{17, "the file ends in this line, without a newline, just after \"359.75\"" + note}}},
      {"the same line and its newline", first_lines(16, last + "\n"), {}},
      {"its carriage return", first_lines(16, last + "\r"), {}},
      {"a blank after it", first_lines(16, last + " "), {}},
      {"a comment after it", first_lines(16, last + " ! E_u"), {}},
      {"a value after it that is not read", first_lines(16, last + " J=3-2"), {}},
      {"a cut after the transitions is not read", plain_lamda.substr(0, plain_lamda.size() - 3), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(warnings_of(c.text), c.warnings);
  }
}

}  // namespace
