// End-to-end runs over data files that the loader rejects or warns about:
// the exact standard output, the exit status, and the report file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "linepop/tables.hpp"
#include "linepop_test_support.hpp"
#include "recio/record_io.hpp"

namespace linepop {
namespace {

using linepop_test::fixture;
using linepop_test::prompts;
using linepop_test::run_linepop;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

const std::string old_report = "an earlier report\n";

std::string padded_120(const std::string& record) {
  return record + std::string(120 - record.size(), ' ') + "\n";
}

// Each message is a list-directed record: the column-1 blank, then the
// text, which begins with a blank of its own; an integer gets a blank
// before it.  The echoed record is written as it stands.
const std::string bad_level = "  Error in molecular transition file\n  Bad energy level number:\n";
const std::string upward = "  Error in molecular transition file\n"
                           "  Cannot have spontaneous upwards transitions\n";

struct Rejection {
  const char* file;
  std::string messages;  // after the prompts
};

void PrintTo(const Rejection& r, std::ostream* os) { *os << r.file; }

class Rejected : public ::testing::TestWithParam<Rejection> {};

// Each rejected file prints its messages after all three prompts, stops
// with status 0, and leaves an existing report as it was.
TEST_P(Rejected, PrintsItsMessagesAndLeavesTheReportAlone) {
  TempDir dir;
  write_file(dir / "data.dat", fixture(GetParam().file));
  write_file(dir / "out.txt", old_report);
  const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
  EXPECT_EQ(run.out, prompts + GetParam().messages);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(dir / "out.txt"), old_report);
  // Nothing else was created beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Loader, Rejected,
    ::testing::Values(
        Rejection{"level_zero.dat", bad_level + padded_120(" 2   0   7.2031E-08 115.27120")},
        // The good transition before it is loaded first.
        Rejection{"level_above.dat", bad_level + padded_120(" 3   1   7.2031E-08 115.27120")},
        // With no levels every transition names a missing level.
        Rejection{"no_levels_with_transition.dat", bad_level + padded_120(" 1   1   1.0E-06")},
        Rejection{"equal_energies.dat", upward + padded_120(" 3   2   1.0E-06")},
        Rejection{"upward.dat", upward + padded_120(" 1   2   1.0E-06")}),
    [](const auto& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

// A data file of `nlev` levels 1 K apart and `ntrans` transitions, taken
// from all pairs of levels in turn, then the `tail` records.
std::string data_file(int nlev, int ntrans, const std::string& tail = "") {
  std::ostringstream s;
  s << " Number of levels: \n " << nlev << "\n Level labels: \n";
  for (int i = 1; i <= nlev; ++i) s << " L" << i << "\n";
  s << " J+1  Level energy (K)   degeneracy : \n";
  for (int i = 1; i <= nlev; ++i) s << " " << i << "  " << i - 1 << ".0  1\n";
  s << " Ji+1   Jf+1   A(Ji-Jf) (s-1) \n";
  int written = 0;
  for (int u = 2; u <= nlev && written < ntrans; ++u)
    for (int l = 1; l < u && written < ntrans; ++l, ++written)
      s << " " << u << "   " << l << "   1.0E-06\n";
  return s.str() + tail;
}

// Lines in the report: the head, the divisor, an empty record, the
// headings, one row per transition.
int report_rows(const std::string& report) {
  return static_cast<int>(std::count(report.begin(), report.end(), '\n')) - 7;
}

const std::string too_many_transitions =
    "  Warning: may have too many transitions in file\n"
    "  Maximum number is  " + std::to_string(MAXTRANS) + "\n";

// A full level table: the warning comes when the transition table fills,
// and a record after the last one that fits (which would be rejected if
// read) is never read.
TEST(Capacity, TransitionsUpToTheCapacityAreLoaded) {
  struct Case {
    const char* what;
    int transitions;
    std::string extra_record;
    std::string out;
  };
  const Case cases[] = {
      {"all transitions", MAXTRANS, "", prompts + too_many_transitions},
      {"one short of the capacity", MAXTRANS - 1, "", prompts},
      {"a bad record beyond the capacity", MAXTRANS, " 0   0   1.0E-06\n",
       prompts + too_many_transitions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "data.dat", data_file(MAXLEV, c.transitions, c.extra_record));
    const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(report_rows(read_file(dir / "out.txt")), c.transitions);
  }
}

TEST(Capacity, OneLevelTooManyIsRejectedBeforeAnyLabelIsRead) {
  // The file ends after the level count: reading on would fail.
  TempDir dir;
  write_file(dir / "data.dat", " Number of levels: \n " + std::to_string(MAXLEV + 1) + "\n");
  write_file(dir / "out.txt", old_report);
  const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
  EXPECT_EQ(run.out, prompts +
                         "  Too many energy levels in molecular transitions file\n"
                         "  Number of levels =  " + std::to_string(MAXLEV + 1) + "\n"
                         "  You may need to recompile with larger MAXLEV\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_file(dir / "out.txt"), old_report);
}

TEST(Dialogue, AllThreeAnswersAreReadBeforeTheDataFileIsOpened) {
  TempDir dir;
  write_file(dir / "out.txt", old_report);
  const auto run = run_linepop(dir, "missing.dat", "20", "out.txt");
  EXPECT_EQ(run.out, prompts);
  EXPECT_NE(run.err, "");
  EXPECT_EQ(run.status, recio::failure_status);
  EXPECT_EQ(read_file(dir / "out.txt"), old_report);
}

TEST(Dialogue, ALoadingFailureCreatesNoReport) {
  // The file ends inside its level records.
  TempDir dir;
  const std::string whole = fixture("rotor.dat");
  write_file(dir / "data.dat", whole.substr(0, whole.find(" 3  16.59651")));
  const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
  EXPECT_EQ(run.out, prompts);
  EXPECT_EQ(run.status, recio::failure_status);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

}  // namespace
}  // namespace linepop
