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
// with status 1 (the content was refused), and leaves an existing report
// as it was.
TEST_P(Rejected, PrintsItsMessagesAndLeavesTheReportAlone) {
  TempDir dir;
  write_file(dir / "data.dat", fixture(GetParam().file));
  write_file(dir / "out.txt", old_report);
  const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
  EXPECT_EQ(run.out, prompts + GetParam().messages);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, recio::refused_status);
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
        Rejection{"equal_energies.dat", upward + padded_120(" 3   2   1.0E-06")},
        Rejection{"upward.dat", upward + padded_120(" 1   2   1.0E-06")}),
    [](const auto& instance) {
      std::string name = instance.param.file;
      return name.substr(0, name.find('.'));
    });

// Values no molecule has: refused with one line on standard error naming
// the file and the line, status 1, and no report.  A zero A coefficient
// (a forbidden line) is allowed.
TEST(RefusedContent, OneLineNamingTheFileAndTheLine) {
  const std::string rotor = fixture("rotor.dat");
  auto with = [&rotor](const std::string& from, const std::string& to) {
    std::string s = rotor;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string data;
    std::string err;  // empty: accepted
  };
  const Case cases[] = {
      {"no levels", fixture("no_levels_with_transition.dat"),
       "linepop: data.dat:2: the number of levels must be at least 1, not 0\n"},
      {"a negative level count", fixture("negative_level_count.dat"),
       "linepop: data.dat:2: the number of levels must be at least 1, not -2\n"},
      {"a degeneracy of 0", with(" 3  16.59651  5", " 3  16.59651  0"),
       "linepop: data.dat:11: the degeneracy of level 3 must be above 0, not 0\n"},
      {"a negative degeneracy", with(" 1   0.00     1", " 1   0.00     -1.5"),
       "linepop: data.dat:9: the degeneracy of level 1 must be above 0, not -1.5\n"},
      {"a negative A coefficient", with(" 3   2   6.9105E-07", " 3   2   -6.9105E-07"),
       "linepop: data.dat:15: the A coefficient must be 0 or more, not -6.9105e-07\n"},
      {"a zero A coefficient", with(" 3   2   6.9105E-07", " 3   2   0.0"), ""},
      {"a small positive degeneracy", with(" 1   0.00     1", " 1   0.00     0.5"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "data.dat", c.data);
    const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
    EXPECT_EQ(run.out, prompts);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.err.empty() ? 0 : recio::refused_status);
    EXPECT_EQ(std::filesystem::exists(dir / "out.txt"), c.err.empty());
  }
}

// The status tells what the program read and refused (1) from what it
// could not do (2): a data file that holds a value that cannot be read,
// a record short of values or ends too soon was read and refused, like a
// value no molecule has; a data file that cannot be opened, or an answer
// at a prompt that cannot be used, is a failure.  One line on standard
// error either way, and no report.
TEST(Statuses, ContentRefusedIsOneAndFailureIsTwo) {
  const std::string rotor = fixture("rotor.dat");
  auto with = [&rotor](const std::string& from, const std::string& to) {
    std::string s = rotor;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string data;   // written to data.dat
    std::string name;   // the answer naming the data file
    std::string tx;
    std::string err;
    int status;
  };
  const Case cases[] = {
      {"a level count that is not an integer", with("\n 4\n", "\n 4.5\n"), "data.dat", "20",
       "linepop: data.dat:2: cannot read \"4.5\" as an integer\n", recio::refused_status},
      {"an A coefficient that is not a number", with(" 3   2   6.9105E-07", " 3   2   x"),
       "data.dat", "20", "linepop: data.dat:15: cannot read \"x\" as a real number\n",
       recio::refused_status},
      {"an A coefficient beyond single precision", with(" 3   2   6.9105E-07", " 3   2   1e39"),
       "data.dat", "20",
       "linepop: data.dat:15: cannot read \"1e39\" as a single-precision real number: out of "
       "range\n",
       recio::refused_status},
      {"a level record short of a value", with(" 3  16.59651  5", " 3  16.59651"), "data.dat",
       "20", "linepop: data.dat:11: the record holds 2 of the 3 values to be read\n",
       recio::refused_status},
      {"an empty line between two transitions", with(" 3   2", "\n 3   2"), "data.dat", "20",
       "linepop: data.dat:15: the line is empty (3 values are to be read)\n",
       recio::refused_status},
      {"a file that ends after its level lines", rotor.substr(0, rotor.find(" Ji+1")),
       "data.dat", "20", "linepop: data.dat: unexpected end of file after record 12\n",
       recio::refused_status},
      {"a data file that does not exist", rotor, "missing.dat", "20",
       "linepop: cannot open \"missing.dat\": No such file or directory\n",
       recio::failure_status},
      {"a folder for a data file", rotor, ".", "20",
       "linepop: cannot open \".\": Is a directory\n", recio::failure_status},
      {"a temperature that is not a number", rotor, "data.dat", "abc",
       "linepop: standard input:2: cannot read \"abc\" as a real number\n",
       recio::failure_status},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "data.dat", c.data);
    const auto run = run_linepop(dir, c.name, c.tx, "out.txt");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
  }
}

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
  EXPECT_EQ(run.status, recio::refused_status);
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

TEST(Dialogue, ARefusedFileCreatesNoReport) {
  // The file ends inside its level records.
  TempDir dir;
  const std::string whole = fixture("rotor.dat");
  write_file(dir / "data.dat", whole.substr(0, whole.find(" 3  16.59651")));
  const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
  EXPECT_EQ(run.out, prompts);
  EXPECT_EQ(run.status, recio::refused_status);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

// Slips in a hand-written file that the loader cannot tell from intent:
// one warning line on standard error naming the file and the line, and
// the run goes on as without it.
TEST(Warnings, ForgottenHeaderAndMisnumberedLevels) {
  const std::string rotor = fixture("rotor.dat");
  auto with = [&rotor](const std::string& from, const std::string& to) {
    std::string s = rotor;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string data;
    std::string err;
    int rows;  // in the report
  };
  const Case cases[] = {
      {"the transitions header forgotten: the first transition is taken for it",
       with(" Ji+1   Jf+1   A(Ji-Jf) (s-1) \n", ""),
       "linepop: data.dat:13: warning: this line reads as a transition, but the transitions "
       "header is expected here; it is skipped as the header\n",
       2},
      {"a level line missing: the numbers after it differ from their positions",
       with(" 2  5.5321773  3\n 3  16.59651  5\n 4  33.19286  7\n",
            " 3  16.59651  5\n 4  33.19286  7\n 5  40.0  9\n"),
       "linepop: data.dat:10: warning: level 2 is numbered 3 in the file; levels are numbered "
       "by their position\n",
       3},
      {"levels numbered from 0", with(" 1   0.00     1\n 2", " 0   0.00     1\n 1"),
       "linepop: data.dat:9: warning: level 1 is numbered 0 in the file; levels are numbered "
       "by their position\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "data.dat", c.data);
    const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
    EXPECT_EQ(run.out, prompts);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(report_rows(read_file(dir / "out.txt")), c.rows);
  }
}

// Blank lines after the last transition (an editor's extra newline) are
// ignored; a blank line inside the levels or the transitions refuses the
// file with a message that says the line is empty.
TEST(BlankLines, IgnoredAtTheEndOnlyAndNamedEmptyElsewhere) {
  const std::string rotor = fixture("rotor.dat");
  // The rotor with `text` put before the line that starts with `mark`.
  auto inserted = [&rotor](const std::string& mark, const std::string& text) {
    const std::size_t at = rotor.find(mark);
    EXPECT_NE(at, std::string::npos) << mark;
    return rotor.substr(0, at) + text + rotor.substr(at);
  };
  struct Case {
    const char* what;
    std::string data;
    std::string err;  // empty: the report of the rotor as it is
  };
  const Case cases[] = {
      {"one empty line at the end", rotor + "\n", ""},
      {"blank lines, tabs and a CR LF at the end", rotor + "\n   \n\t\r\n\n", ""},
      {"an empty line after the transitions header", rotor.substr(0, rotor.find(" 2   1")) + "\n\n",
       ""},
      {"an empty line between two transitions",
       inserted(" 3   2", "\n"),
       "linepop: data.dat:15: the line is empty (3 values are to be read)\n"},
      {"blank lines, then a transition", rotor + "  \n\n 4 1 1.0e-6\n",
       "linepop: data.dat:17: the line is empty (3 values are to be read)\n"},
      {"an empty line among the levels", inserted(" 3  16", "\n"),
       "linepop: data.dat:11: the line is empty (3 values are to be read)\n"},
  };
  TempDir clean;
  write_file(clean / "data.dat", rotor);
  ASSERT_EQ(run_linepop(clean, "data.dat", "20", "out.txt").status, 0);
  const std::string reference = read_file(clean / "out.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "data.dat", c.data);
    const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
    EXPECT_EQ(run.out, prompts);
    EXPECT_EQ(run.err, c.err);
    if (!c.err.empty()) {
      EXPECT_EQ(run.status, recio::refused_status);
      EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
    } else if (c.data.find(" 2   1") == std::string::npos) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(report_rows(read_file(dir / "out.txt")), 0);
    } else {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(read_file(dir / "out.txt"), reference);
    }
  }
}

// A LAMDA file is not a transition data file: named, with the way to
// convert it; a data file whose title starts with "!" is still read.
TEST(RefusedContent, LamdaFileNamedWithItsConversion) {
  const auto with_cr_lf = [](std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
      text.insert(at, "\r");
    return text;
  };
  const std::string lamda = "!MOLECULE\nCO\n!MOLECULAR WEIGHT\n28.0\n!NUMBER OF ENERGY LEVELS\n2\n!LEVEL + ENERGIES(cm^-1) + WEIGHT + J\n    1     0.000000000  1.0     0\n    2     3.845033413  3.0     1\n!NUMBER OF RADIATIVE TRANSITIONS\n1\n!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)\n    1     2     1   7.203e-08     115.2712018      5.53\n";
  const struct {
    const char* what;
    std::string data;
    std::string err;
  } cases[] = {
      {"a LAMDA file", lamda,
       "linepop: data.dat:1: this is a LAMDA molecular data file, not a transition data file; "
       "convert it with molconv first (molconv data.dat OUTPUT) and give linepop the file it "
       "writes\n"},
      {"a LAMDA file with CR LF after a blank line", "\r\n" + with_cr_lf(lamda),
       "linepop: data.dat:2: this is a LAMDA molecular data file, not a transition data file; "
       "convert it with molconv first (molconv data.dat OUTPUT) and give linepop the file it "
       "writes\n"},
      {"a data file titled with \"!\"", "!" + fixture("rotor.dat"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "data.dat", c.data);
    const auto run = run_linepop(dir, "data.dat", "20", "out.txt");
    EXPECT_EQ(run.out, prompts);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.err.empty() ? 0 : recio::refused_status);
    EXPECT_EQ(std::filesystem::exists(dir / "out.txt"), c.err.empty());
  }
}

}  // namespace
}  // namespace linepop
