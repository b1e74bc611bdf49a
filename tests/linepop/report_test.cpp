// End-to-end runs compared with complete expected reports.
//
// The expected reports (*.report) were produced by reference_report.py, an
// independent Python implementation of the formulas (single rounding via
// struct), and their leading figures checked by hand: e.g. for the J = 1-0
// line of rotor.dat, 8 pi k nu^2 1e5 / (h c^3 A) = 3.585e14 and
// 5.532 / (exp(5.532 / 20) - 1) = 17.36; the partition function at 20 K is
// 1 + 3 e^-0.2766 + 5 e^-0.8298 + 7 e^-1.6596 = 6.787.
#include <gtest/gtest.h>

#include <string>

#include "linepop_test_support.hpp"

namespace linepop {
namespace {

using linepop_test::fixture;
using linepop_test::prompts;
using linepop_test::run_linepop;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

struct ReportRun {
  const char* data;      // fixture, copied under its own name
  const char* answer;    // the data file name as answered
  const char* tx;        // the temperature as answered
  const char* expected;  // expected report
  const char* err = "";  // standard error
};

void PrintTo(const ReportRun& r, std::ostream* os) {
  *os << r.data << " at " << r.tx << " K";
}

class Report : public ::testing::TestWithParam<ReportRun> {};

TEST_P(Report, MatchesTheReferenceDigitForDigit) {
  const ReportRun& r = GetParam();
  TempDir dir;
  write_file(dir / r.data, fixture(r.data));
  write_file(dir / "out.txt", "an earlier, longer report\n\n\n\n\n\n\n\n\n\n\n\n");
  const auto run = run_linepop(dir, r.answer, r.tx, "out.txt");
  EXPECT_EQ(run.out, prompts);
  EXPECT_EQ(run.err, r.err);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(dir / "out.txt"), fixture(r.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Linepop, Report,
    ::testing::Values(
        // Three lines of a linear rotor, as rotlad writes them.
        ReportRun{"rotor.dat", "rotor.dat", "20", "rotor_20.report"},
        // The same temperature written otherwise; blanks after the name.
        ReportRun{"rotor.dat", "rotor.dat   ", "2E1", "rotor_20.report"},
        // A negative temperature is used as it stands.
        ReportRun{"rotor.dat", "rotor.dat", "-10", "rotor_minus10.report"},
        // Two levels, no transitions: partition function 1 + 3/e, the
        // divisor 1/0 and no rows.
        ReportRun{"two_levels.dat", "two_levels.dat", "5", "two_levels_5.report"},
        // A zero A coefficient, a first level above zero, fields too
        // narrow for their values, a comma-separated record.  (A zero
        // temperature and a level count below one are refused: see
        // answers_test.cpp and messages_test.cpp.)
        // Its level numbers 7, 1, 2, 9 are not used, but said.
        ReportRun{"mixed.dat", "mixed.dat", "10", "mixed_10.report",
                  "linepop: mixed.dat:9: warning: level 1 is numbered 7 in the file; levels "
                  "are numbered by their position\n"}),
    [](const auto& instance) {
      std::string name = instance.param.expected;
      return name.substr(0, name.find('.')) + "_" + std::to_string(instance.index);
    });

// Tabs and other control characters in a label show as blanks in the
// report, so that the columns stay where they are; the label itself is
// kept as read.  Other bytes are written as they are.
TEST(ReportLabels, ControlCharactersShowAsBlanks) {
  TempDir dir;
  std::string data = fixture("rotor.dat");
  data.replace(data.find("  J = 1\n"), 8, std::string("\tJ\x01=\x7f" "1\xc3\xa9\n"));
  write_file(dir / "rotor.dat", data);
  const auto run = run_linepop(dir, "rotor.dat", "20", "out.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected = fixture("rotor_20.report");
  for (std::size_t at; (at = expected.find("  J = 1 ")) != std::string::npos;)
    expected.replace(at, 8, " J = 1\xc3\xa9");
  EXPECT_EQ(read_file(dir / "out.txt"), expected);
}

}  // namespace
}  // namespace linepop
