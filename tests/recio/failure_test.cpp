// Failures of the record I/O layer, seen from outside: one line on
// standard error naming the program, the file and the record; nothing
// more on standard output; exit status 1 for a file read and refused for
// what it holds, 2 for standard input and for a file that cannot be
// opened or written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.hpp"

using testsupport::run_process;
using testsupport::TempDir;
using testsupport::write_file;

namespace {

struct Case {
  const char* name;
  const char* file_content;  // written to "in.dat" (nullptr: no file)
  const char* args;          // after the program name
  const char* input;         // standard input
  const char* expected_err;
  int expected_status = 1;  // where expected_err is not empty
  const char* expected_out = "";
};

// Splits a probe's arguments at blanks.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t j = s.find(' ', i);
    out.push_back(s.substr(i, j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return out;
}

}  // namespace

TEST(Failures, OneClearLineAndItsStatus) {
  const Case cases[] = {
      {"missing file", nullptr, "read in.dat i", "",
       "recio_probe: cannot open \"in.dat\": No such file or directory\n", 2},
      {"bad real", "1\n\n5.x\n", "read in.dat ii", "",
       "recio_probe: in.dat:3: cannot read \"5.x\" as an integer\n"},
      {"bad real in a text record", " 2  5.x  3\n", "internal in.dat idd", "",
       "recio_probe: in.dat:1: cannot read \"5.x\" as a real number\n"},
      {"too few values in a record", " 2  5.5\n", "internal in.dat idd", "",
       "recio_probe: in.dat:1: the record holds 2 of the 3 values to be read\n"},
      {"end of file", "1\n\n", "read in.dat ii", "",
       "recio_probe: in.dat: unexpected end of file after record 2\n"},
      {"empty file", "", "read in.dat i", "",
       "recio_probe: in.dat: unexpected end of file after record 0\n"},
      {"integer out of range", "99999999999\n", "read in.dat i", "",
       "recio_probe: in.dat:1: cannot read \"99999999999\" as a 32-bit integer: out of range\n"},
      {"single out of range", "1e39\n", "read in.dat s", "",
       "recio_probe: in.dat:1: cannot read \"1e39\" as a single-precision real number: out of range\n"},
      {"null value", "1,,2\n", "read in.dat iii", "",
       "recio_probe: in.dat:1: a comma with no value before it (null values are not accepted)\n"},
      {"leading comma", ",5\n", "read in.dat i", "",
       "recio_probe: in.dat:1: a comma with no value before it (null values are not accepted)\n"},
      {"repeat count", "3*1.0\n", "read in.dat d", "",
       "recio_probe: in.dat:1: cannot read \"3*1.0\" as a real number (repeat counts are not accepted)\n"},
      {"slash", "1 /\n", "read in.dat dd", "",
       "recio_probe: in.dat:1: cannot read \"/\" as a real number (a slash is not accepted)\n"},
      {"bytes that are not text", "\x01\xff\n", "read in.dat d", "",
       "recio_probe: in.dat:1: cannot read \"\\x01\\xFF\" as a real number\n"},
      {"standard input", nullptr, "stdin d", "\nabc\n",
       "recio_probe: standard input:2: cannot read \"abc\" as a real number\n", 2},
      {"standard input ends", nullptr, "stdin d", "",
       "recio_probe: standard input: unexpected end of file after record 0\n", 2},
      {"a folder is not a data file", nullptr, "read . d", "",
       "recio_probe: cannot open \".\": Is a directory\n", 2},
      {"output in a missing folder", nullptr, "write nowhere/out.txt 2", "",
       "recio_probe: cannot create \"nowhere/out.txt\": No such file or directory\n", 2},
      {"a value read", "2.5\n", "read in.dat d", "", "", 0, " 2.5\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.file_content != nullptr) write_file(dir / "in.dat", c.file_content);
    const auto r = run_process(RECIO_PROBE, c.input, dir.path(), 20, words(c.args));
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.err, c.expected_err);
    EXPECT_EQ(r.out, c.expected_out);
    EXPECT_EQ(r.status, *c.expected_err ? c.expected_status : 0);
  }
}

// A long run of bytes that are not text is shown escaped and cut, within
// the one line of the message.
TEST(Failures, LongValueOfNonTextBytesIsShownCut) {
  TempDir dir;
  write_file(dir / "in.dat", std::string(100, '\x80') + "\n");
  const auto r = run_process(RECIO_PROBE, "", dir.path(), 20, {"read", "in.dat", "i"});
  std::string shown;
  for (int i = 0; i < 60; ++i) shown += "\\x80";
  EXPECT_EQ(r.err, "recio_probe: in.dat:1: cannot read \"" + shown + "...\" as an integer\n");
  EXPECT_EQ(r.status, 1);
}
