// rotlad run as a program: the dialogue, the file it writes, its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "rotlad/ladder.hpp"
#include "rotlad_run.hpp"
#include "support/process.hpp"

namespace {

using rotlad::MAXJ;
using rotlad_test::cat;
using rotlad_test::co_constants;
using rotlad_test::lines_of;
using rotlad_test::prompts;
using rotlad_test::run_rotlad;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// Reads all of `s` as one number; fails the test otherwise.
double number(const std::string& s) {
  const char* begin = s.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  EXPECT_TRUE(end != begin && *end == '\0') << '"' << s << '"';
  return v;
}

// Checks every record of a file written for levels J = 0 .. n, whose level
// count record holds `count`; a negative n writes no labels, levels or
// transitions.
void expect_layout(const std::vector<std::string>& l, int count, int n) {
  const int labels = std::max(n + 1, 0);
  const int rows = std::max(n, 0);
  ASSERT_EQ(l.size(), static_cast<std::size_t>(6 + labels + 2 * rows));
  std::size_t i = 0;
  EXPECT_EQ(l[i++], "  Number of levels: ");
  EXPECT_EQ(l[i++], cat(" ", count));
  EXPECT_EQ(l[i++], "  Level labels: ");
  for (int j = 0; j < labels; ++j) EXPECT_EQ(l[i++], cat("  J = ", j));
  EXPECT_EQ(l[i++], "  J+1  Level energy (K)   degeneracy : ");
  EXPECT_EQ(l[i++], "  1   0.00     1");
  double last = 0.0;
  for (int j = 1; j <= rows; ++j) {
    const std::string& r = l[i++];
    const std::string head = cat(" ", j + 1, "   ");
    const std::string tail = cat("   ", 2 * j + 1);
    ASSERT_TRUE(r.size() > head.size() + tail.size() && r.starts_with(head) && r.ends_with(tail)) << r;
    const double e = number(r.substr(head.size(), r.size() - head.size() - tail.size()));
    EXPECT_GT(e, last) << r;
    last = e;
  }
  EXPECT_EQ(l[i++], "  Ji+1   Jf+1   A(Ji-Jf) (s-1) ");
  for (int j = 1; j <= rows; ++j) {
    const std::string& r = l[i++];
    const std::string head = cat(" ", j + 1, "    ", j, "    ");
    ASSERT_TRUE(r.starts_with(head)) << r;
    const std::string values = r.substr(head.size());
    const std::size_t gap = values.find(' ');
    ASSERT_NE(gap, std::string::npos) << r;
    EXPECT_GT(number(values.substr(0, gap)), 0.0) << r;                       // A, 1/s
    EXPECT_GT(number(values.substr(values.find_first_not_of(' ', gap))), 0.0) << r;  // GHz
  }
}

// The highest J asked for against what is written.  Above MAXJ it is
// reduced to MAXJ with one warning naming the value used and the build
// option that raises it; below 0 the constants file is refused (status 1)
// and no file is written.
TEST(RotladProgram, LevelCountFollowsNjmax) {
  const std::string reduced = cat("rotlad: mol.const:1: warning: njmax reduced to ", MAXJ,
                                  ", the highest J this build computes (the build option "
                                  "ROTLAD_MAXJ raises it)\n");
  struct Case {
    long long njmax;
    int n;            // highest J written; -1: nothing written
    std::string err;
  };
  const Case cases[] = {
      {MAXJ + 5, MAXJ, reduced},
      {MAXJ, MAXJ, ""},
      {INT_MAX, MAXJ, reduced},
      {1, 1, ""},
      {0, 0, ""},
      {-1, -1, "rotlad: mol.const:1: the highest J (njmax) must be 0 or more, not -1\n"},
      {-7, -1, "rotlad: mol.const:1: the highest J (njmax) must be 0 or more, not -7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cat("njmax ", c.njmax));
    TempDir dir;
    write_file(dir / "mol.const", co_constants(cat(c.njmax, "   highest J")));
    const auto res = run_rotlad(dir.path());
    EXPECT_EQ(res.out, prompts);
    EXPECT_EQ(res.err, c.err);
    if (c.n < 0) {
      EXPECT_EQ(res.status, 1);
      EXPECT_FALSE(std::filesystem::exists(dir / "out.dat"));
      continue;
    }
    ASSERT_EQ(res.status, 0) << res.err;
    const std::string text = read_file(dir / "out.dat");
    EXPECT_TRUE(text.ends_with("\n"));
    expect_layout(lines_of(text), c.n + 1, c.n);
  }
}

// A file name is at most 80 characters (trailing blanks aside): a longer
// answer is refused (status 2), not cut to another name.
TEST(RotladProgram, NamesLongerThanEightyCharactersAreRefused) {
  const std::string long_name = "./" + std::string(79, 'n');  // 81 characters
  struct Case {
    const char* what;
    std::string answers, out, err;
  };
  const Case cases[] = {
      {"constants file", long_name + "\nout.dat\n", prompts.substr(0, prompts.find("  Output")),
       "rotlad: standard input:1: a file name may have at most 80 characters; this one has 81\n"},
      {"output file", "mol.const\n" + long_name + "\n", prompts,
       "rotlad: standard input:2: a file name may have at most 80 characters; this one has 81\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "mol.const", co_constants("2"));
    const auto res = run_rotlad(dir.path(), c.answers);
    EXPECT_EQ(res.out, c.out);
    EXPECT_EQ(res.err, c.err);
    EXPECT_EQ(res.status, 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

// The complete file for a small synthetic rotor in which every one of the
// five coefficients counts.  small.expected was written by
// fixtures/expected_ladder.py, which recomputes every number in Python
// doubles with struct-based rounding to single precision wherever the
// program holds a single, and formats each real as the shortest digits
// that read back as the same double (fixed form in [1e-3, 1e7), else
// d.dddE+XX):  python3 expected_ladder.py small.const > small.expected
TEST(RotladProgram, SmallFileByteForByte) {
  if (MAXJ < 3) GTEST_SKIP() << "needs MAXJ >= 3";
  TempDir dir;
  write_file(dir / "mol.const", read_file(ROTLAD_FIXTURES "/small.const"));
  const auto res = run_rotlad(dir.path());
  ASSERT_EQ(res.status, 0) << res.err;
  EXPECT_EQ(read_file(dir / "out.dat"), read_file(ROTLAD_FIXTURES "/small.expected"));
}

// The shipped example reads as intended: the words after each value are
// not taken for the next value.
TEST(RotladProgram, ExampleFileReads) {
  TempDir dir;
  write_file(dir / "co.const", read_file(ROTLAD_EXAMPLES "/co.const"));
  const auto res = run_rotlad(dir.path(), "co.const\nco.dat\n");
  ASSERT_EQ(res.status, 0) << res.err;
  const auto l = lines_of(read_file(dir / "co.dat"));
  const int n = std::min(20, MAXJ);
  expect_layout(l, n + 1, n);
  // J = 1 of CO lies at 5.53 K; the 1 -> 0 line is at 115.27 GHz.
  const std::string level = l[3 + (n + 1) + 2];
  EXPECT_NEAR(number(level.substr(5, level.size() - 9)), 5.53, 0.005) << level;
  const std::string line = l[3 + (n + 1) + 2 + n + 1];
  EXPECT_NEAR(number(line.substr(line.rfind(' ') + 1)), 115.27, 0.005) << line;
}

// An output name that is the constants file, however spelled, is refused
// before anything is written: the constants stay as they were.
TEST(RotladProgram, OutputNamingTheConstantsFileIsRefused) {
  for (const char* name : {"mol.const", "./mol.const", "link.const"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    write_file(dir / "mol.const", co_constants("2"));
    std::filesystem::create_symlink("mol.const", dir / "link.const");
    const auto res = run_rotlad(dir.path(), std::string("mol.const\n") + name + "\n");
    EXPECT_EQ(res.status, 2);
    EXPECT_EQ(res.out, prompts);
    EXPECT_EQ(res.err, std::string("rotlad: cannot create \"") + name +
                           "\": it is the file read as \"mol.const\"\n");
    EXPECT_EQ(read_file(dir / "mol.const"), co_constants("2"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

// An output name that is rotlad's own standard output writes the file
// there, after the prompts, without truncating what was there before.
TEST(RotladProgram, OutputToStandardOutputIsAppendedInOrder) {
  TempDir dir;
  write_file(dir / "mol.const", co_constants("2"));
  ASSERT_EQ(run_rotlad(dir.path(), "mol.const\nplain.dat\n").status, 0);
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "log"}) {
    SCOPED_TRACE(name);
    write_file(dir / "log", "earlier\n");
    const std::string command = std::string("exec '") + ROTLAD_PATH + "' >> log";
    const auto res = testsupport::run_process("/bin/sh", std::string("mol.const\n") + name + "\n",
                                              dir.path(), 20, {"-c", command});
    EXPECT_EQ(res.status, 0) << res.err;
    EXPECT_EQ(read_file(dir / "log"), "earlier\n" + prompts + read_file(dir / "plain.dat"));
  }
}

// A file name answered with trailing blanks names the file without them.
TEST(RotladProgram, TrailingBlanksInAnswersAreDropped) {
  TempDir dir;
  write_file(dir / "mol.const", co_constants("1"));
  const auto res = run_rotlad(dir.path(), "mol.const   \nout.dat     \n");
  ASSERT_EQ(res.status, 0) << res.err;
  expect_layout(lines_of(read_file(dir / "out.dat")), 2, 1);
}

// A constants file that cannot be opened ends the run with status 2; one
// that was read and holds what cannot be used (a value that is not a
// number, too few values) is refused, status 1.  Either way one message
// names it, both prompts have been answered by then (the second prompt is
// on standard output), and the output file is not touched.
TEST(RotladProgram, BadConstantsFileEndsTheRun) {
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
    int status;
  };
  const Case cases[] = {
      {"missing", nullptr, 2},
      {"ends after six values", "20\n0.11011\n57635.968\n0.1835\n1.7E-7\n0\n", 1},
      {"empty", "", 1},
      {"dipole not a number", "20\ndebye\n57635.968\n0.1835\n1.7E-7\n0\n0\n", 1},
      {"njmax not an integer", "20.5\n0.11011\n57635.968\n0.1835\n1.7E-7\n0\n0\n", 1},
      {"a value beyond double precision", "20\n1e999\n57635.968\n0.1835\n1.7E-7\n0\n0\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.content) write_file(dir / "mol.const", c.content);
    write_file(dir / "out.dat", "earlier content\n");
    const auto res = run_rotlad(dir.path());
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(res.out, prompts);
    EXPECT_NE(res.err.find("mol.const"), std::string::npos) << res.err;
    EXPECT_EQ(read_file(dir / "out.dat"), "earlier content\n");
  }
}

// A LAMDA file given for the constants: named, with the way to use it
// (molconv writes the transition data file straight from it).
TEST(RotladProgram, LamdaFileGivenForTheConstants) {
  TempDir dir;
  write_file(dir / "mol.const", "!MOLECULE\nCO\n!MOLECULAR WEIGHT\n28.0\n!NUMBER OF ENERGY LEVELS\n2\n!LEVEL + ENERGIES(cm^-1) + WEIGHT + J\n    1     0.000000000  1.0     0\n    2     3.845033413  3.0     1\n!NUMBER OF RADIATIVE TRANSITIONS\n1\n!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)\n    1     2     1   7.203e-08     115.2712018      5.53\n");
  write_file(dir / "out.dat", "earlier content\n");
  const auto res = run_rotlad(dir.path());
  EXPECT_EQ(res.status, 1);
  EXPECT_EQ(res.out, prompts);
  EXPECT_EQ(res.err,
            "rotlad: mol.const:1: this is a LAMDA molecular data file, not a molecular constants "
            "file; molconv converts it to a transition data file (molconv mol.const OUTPUT)\n");
  EXPECT_EQ(read_file(dir / "out.dat"), "earlier content\n");
}

}  // namespace
