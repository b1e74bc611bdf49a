// molconv run as a program: its command line, the file it writes, and the
// files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/build_config.hpp"
#include "molconv_run.hpp"
#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using molconv_test::copy_fixture;
using molconv_test::run_molconv;
using molconv_test::xy_data_file;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

TEST(MolconvProgram, HelpAndVersion) {
  TempDir dir;
  const auto help = run_molconv(dir.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: molconv [--max-levels N] [--max-energy K] INPUT OUTPUT\n"))
      << help.out;
  EXPECT_NE(help.out.find("--max-levels N"), std::string::npos);
  EXPECT_NE(help.out.find("--max-energy K"), std::string::npos);
  EXPECT_EQ(help.err, "");
  // --help wins over operands that would be wrong; -h is --help.
  EXPECT_EQ(run_molconv(dir.path(), {"a", "b", "c", "--help"}).out, help.out);
  EXPECT_EQ(run_molconv(dir.path(), {"-h"}).out, help.out);

  const auto version = run_molconv(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "molconv (rotlines) " ROTLINES_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST(MolconvProgram, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{}, "INPUT and OUTPUT are missing"},
      {{"xy.lamda"}, "OUTPUT is missing after \"xy.lamda\""},
      {{"xy.lamda", "a.dat", "b.dat"}, "unexpected argument \"b.dat\""},
      {{"--bogus", "xy.lamda", "a.dat"}, "unknown option \"--bogus\""},
      {{"-m", "xy.lamda", "a.dat"}, "unknown option \"-m\""},
      {{"--max-levels", "xy.lamda", "a.dat"},
       "--max-levels takes a whole number from 1 up, not \"xy.lamda\""},
      {{"xy.lamda", "a.dat", "--max-levels"}, "option --max-levels needs a value"},
      {{"--max-levels", "0", "xy.lamda", "a.dat"},
       "--max-levels takes a whole number from 1 up, not \"0\""},
      {{"--max-levels=3x", "xy.lamda", "a.dat"},
       "--max-levels takes a whole number from 1 up, not \"3x\""},
      {{"--max-levels=", "xy.lamda", "a.dat"},
       "--max-levels takes a whole number from 1 up, not \"\""},
      {{"--max-energy", "hot", "xy.lamda", "a.dat"},
       "--max-energy takes a number of kelvin, not \"hot\""},
      {{"--max-energy=inf", "xy.lamda", "a.dat"},
       "--max-energy takes a number of kelvin, not \"inf\""},
      {{"--max-energy=1\n2", "xy.lamda", "a.dat"},
       "--max-energy takes a number of kelvin, not \"1?2\""},
  };
  TempDir dir;
  copy_fixture(dir.path());
  for (const Case& c : cases) {
    const auto r = run_molconv(dir.path(), c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, "molconv: " + c.message + ". Try 'molconv --help'.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir / "a.dat")) << c.message;
  }
}

// The file written, to a file or to standard output, from a file or from
// standard input; options may stand anywhere, "--" ends them.
TEST(MolconvProgram, WritesTheTransitionDataFile) {
  TempDir dir;
  copy_fixture(dir.path());
  const auto r = run_molconv(dir.path(), {"xy.lamda", "xy.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir / "xy.dat"), xy_data_file("xy.lamda"));

  const auto to_stdout = run_molconv(dir.path(), {"xy.lamda", "-"});
  EXPECT_EQ(to_stdout.status, 0);
  EXPECT_EQ(to_stdout.out, xy_data_file("xy.lamda"));

  const std::string lamda = read_file(dir / "xy.lamda");
  const auto from_stdin = run_molconv(dir.path(), {"-", "-"}, lamda);
  EXPECT_EQ(from_stdin.status, 0);
  EXPECT_EQ(from_stdin.out, xy_data_file("standard input"));

  // Options that keep every level change nothing; "--" lets a name start
  // with "-".
  write_file(dir / "-x.lamda", lamda);
  const auto dashed =
      run_molconv(dir.path(), {"--max-energy", "1e4", "--", "-x.lamda", "-", "--max-levels=9"});
  EXPECT_EQ(dashed.status, 2);  // after "--", "--max-levels=9" is a third operand
  const auto kept_all =
      run_molconv(dir.path(), {"--max-energy", "1e4", "--", "-x.lamda", "-"});
  EXPECT_EQ(kept_all.status, 0);
  EXPECT_EQ(kept_all.out, xy_data_file("-x.lamda"));
  EXPECT_EQ(kept_all.err, "");

  // CR LF line ends read the same.
  std::string crlf;
  for (const char c : lamda) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(run_molconv(dir.path(), {"-", "-"}, crlf).out, xy_data_file("standard input"));
}

// A refused file: one line naming the file and the line, status 1, and an
// earlier output file left as it was.  A file that cannot be read, or an
// output that cannot be made, is a failure: status 2.
TEST(MolconvProgram, RefusedFilesWriteNothing) {
  const std::string lamda = read_file(std::string(MOLCONV_FIXTURES) + "/xy.lamda");
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = lamda;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {replaced("\n4\n!LEVEL", "\n5\n!LEVEL"),
       "in.lamda:13: level 5 of 5 needs a number, an energy and a weight; this line holds 1 value "
       "(does the number of levels match the level lines?)"},
      {replaced("1.5e-04", "-1.5e-04"),
       "in.lamda:16: the A coefficient of transition 2 is negative (-0.00015)"},
      {replaced("    3.0    \" J=1", "    0.0    \" J=1"),
       "in.lamda:9: the weight of level 2 is 0; it must be above 0"},
      {replaced("    4     3     1   1.0e-09", "    4     1     3   1.0e-09"),
       "in.lamda:18: the upper level 1 of transition 4 does not lie above its lower level 3 "
       "(0 against 30 cm-1)"},
      {replaced("    4     3     1   1.0e-09", "    4     3     1   1.0e-50"),
       "in.lamda:18: the A coefficient of transition 4 is 1e-50, beyond the single precision in "
       "which linepop reads it"},
      {replaced("599.5849", "-599.5849"),
       "in.lamda:16: the frequency of transition 2 is -599.5849 GHz; it must be above 0"},
      {"", "in.lamda: the file ends before the molecule's name"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    write_file(dir / "in.lamda", c.text);
    write_file(dir / "out.dat", "earlier\n");
    const auto r = run_molconv(dir.path(), {"in.lamda", "out.dat"});
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, "molconv: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "out.dat"), "earlier\n");
    const auto to_stdout = run_molconv(dir.path(), {"in.lamda", "-"});
    EXPECT_EQ(to_stdout.status, 1);
    EXPECT_EQ(to_stdout.out, "");
  }

  const auto missing = run_molconv(dir.path(), {"none.lamda", "out.dat"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "molconv: none.lamda: cannot open: No such file or directory\n");

  copy_fixture(dir.path());
  const auto no_folder = run_molconv(dir.path(), {"xy.lamda", "no/such/folder.dat"});
  EXPECT_EQ(no_folder.status, 2);
  EXPECT_TRUE(no_folder.err.starts_with("molconv: cannot create \"no/such/folder.dat\"")) << no_folder.err;
}

// The output is never the input: named by OUTPUT (however spelled), or
// reached through the standard streams where they are regular files
// (`molconv - a.lamda < a.lamda`, `molconv b.lamda - >> b.lamda`).  One
// line, status 2, and the input as it was.  A terminal or pipe for both
// streams is normal use (the other tests run so).
TEST(MolconvProgram, TheOutputIsNeverTheInput) {
  TempDir dir;
  copy_fixture(dir.path());
  const std::string lamda = read_file(dir / "xy.lamda");
  fs::create_symlink("xy.lamda", dir / "link.lamda");
  const std::string molconv = std::string("'") + MOLCONV_PATH + "'";
  const std::string read_as_named = "it is the file read as \"xy.lamda\"\n";
  const struct {
    std::string command;  // run by the shell in the folder
    std::string err;
  } cases[] = {
      {molconv + " xy.lamda xy.lamda", "molconv: cannot create \"xy.lamda\": " + read_as_named},
      {molconv + " xy.lamda ./xy.lamda", "molconv: cannot create \"./xy.lamda\": " + read_as_named},
      {molconv + " xy.lamda link.lamda", "molconv: cannot create \"link.lamda\": " + read_as_named},
      {molconv + " - xy.lamda < xy.lamda",
       "molconv: cannot create \"xy.lamda\": it is the file read as standard input\n"},
      {molconv + " xy.lamda - >> xy.lamda",
       "molconv: cannot write standard output: " + read_as_named},
      {molconv + " xy.lamda out.dat >> xy.lamda",
       "molconv: cannot write standard output: " + read_as_named},
      {molconv + " - - < xy.lamda >> xy.lamda",
       "molconv: cannot write standard output: it is the file read as standard input\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const auto r = testsupport::run("/bin/sh", {.args = {"-c", c.command}, .dir = dir.path()}, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "xy.lamda"), lamda);
    EXPECT_FALSE(fs::exists(dir / "out.dat"));
  }
  // Standard input that molconv does not read is no matter.
  const auto r = testsupport::run(
      "/bin/sh", {.args = {"-c", molconv + " xy.lamda - < xy.lamda > out.dat"}, .dir = dir.path()}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir / "out.dat"), xy_data_file("xy.lamda"));
}

// Another program shortens the LAMDA file while molconv reads it (a
// library preloaded into molconv cuts the file just after molconv learns
// its size): one line, status 2, nothing written; never a fault.
TEST(MolconvProgram, AFileShortenedWhileItIsReadIsAFailure) {
  TempDir dir;
  // Comments first, so that the values lie pages beyond the cut.
  std::string lamda;
  for (int i = 0; i < 400; ++i) lamda += "! a note before the molecule, one of many\n";
  lamda += read_file(std::string(MOLCONV_FIXTURES) + "/xy.lamda");
  write_file(dir / "xy.lamda", lamda);
  const std::size_t size = lamda.size();
  write_file(dir / "out.dat", "earlier\n");
  const char* asan = std::getenv("ASAN_OPTIONS");
  const auto r = testsupport::run(
      MOLCONV_PATH,
      {.args = {"xy.lamda", "out.dat"},
       .dir = dir.path(),
       .extra_env = {std::string("LD_PRELOAD=") + SHORTEN_ON_FSTAT,
                     "SHORTEN_FILE=" + (dir / "xy.lamda").string(), "SHORTEN_TO=100",
                     "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") +
                         ":verify_asan_link_order=0"}},
      "");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "molconv: xy.lamda: the file was shortened while it was read (100 of " +
                       std::to_string(size) + " bytes); not read\n");
  EXPECT_EQ(read_file(dir / "xy.lamda").size(), 100u);
  EXPECT_EQ(read_file(dir / "out.dat"), "earlier\n");
}

// Warnings about the LAMDA file, one line each naming the file and the
// line; the file is converted all the same.
TEST(MolconvProgram, WarningsNameTheLine) {
  const std::string lamda = read_file(std::string(MOLCONV_FIXTURES) + "/xy.lamda");
  TempDir dir;
  std::string text = lamda;
  text.replace(text.find("599.5849"), 8, "610.0");  // energies to 0.1 cm-1: 3 GHz
  text = text.substr(0, text.find("    4     3     1   1.0e-09") + 26);  // cut inside A
  write_file(dir / "in.lamda", text);
  const auto r = run_molconv(dir.path(), {"in.lamda", "out.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "molconv: in.lamda:16: warning: the frequency of transition 2, 610.0 GHz, is not the "
            "599.5849 GHz that its levels' energies give\n"
            "molconv: in.lamda:18: warning: the file ends in this line, without a newline, just "
            "after \"1.0e-0\"; if the file was cut short, that value is wrong\n");
  EXPECT_TRUE(fs::exists(dir / "out.dat"));
}

// Labels are cut at their tenth byte, or before the UTF-8 character it
// falls in, so that the file holds valid UTF-8.
TEST(MolconvProgram, LabelsAreCutAtACharacterBoundary) {
  const std::string lamda = read_file(std::string(MOLCONV_FIXTURES) + "/xy.lamda");
  TempDir dir;
  std::string text = lamda;
  text.replace(text.find("\" J=1 \""), 7, "\"J=1 \xce\xbd=1\xe2\x86\x92\"");  // nu, an arrow
  text.replace(text.find("\" J=2 \""), 7, "\"J=2 \xce\xbd=10\xce\xbd\"");
  write_file(dir / "in.lamda", text);
  const auto r = run_molconv(dir.path(), {"in.lamda", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nJ=1 \xce\xbd=1\nJ=2 \xce\xbd=10\n"), std::string::npos) << r.out;
}

// A LAMDA file of n levels J = 0 .. n-1 (energies J(J+1) cm^-1, weights
// 2J+1) with the lines J -> J-1.
std::string ladder_lamda(int n) {
  std::string s = "!MOLECULE\nLadder\n!WEIGHT\n30\n!LEVELS\n" + std::to_string(n) + "\n!LEVEL\n";
  for (int j = 0; j < n; ++j)
    s += std::to_string(j + 1) + " " + std::to_string(j * (j + 1)) + ".0 " + std::to_string(2 * j + 1) + "\n";
  s += "!LINES\n" + std::to_string(n - 1) + "\n!TRANS\n";
  for (int j = 1; j < n; ++j)
    s += std::to_string(j) + " " + std::to_string(j + 1) + " " + std::to_string(j) + " 1e-5\n";
  return s;
}

// More levels than linepop takes: refused with the ways out; the options
// keep the lowest levels and the transitions between them, and say what
// was dropped.
TEST(MolconvProgram, LevelCapacity) {
  const int maxlev = LINEPOP_MAXLEV;
  const std::string n = std::to_string(maxlev + 1);
  TempDir dir;
  write_file(dir / "big.lamda", ladder_lamda(maxlev + 1));
  write_file(dir / "out.dat", "earlier\n");

  const auto refused = run_molconv(dir.path(), {"big.lamda", "out.dat"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "molconv: big.lamda: " + n + " levels, more than linepop takes (" +
                             std::to_string(maxlev) + "); keep the lowest with --max-levels " +
                             std::to_string(maxlev) +
                             " or --max-energy K, or rebuild with -DLINEPOP_MAXLEV=" + n + "\n");
  EXPECT_EQ(read_file(dir / "out.dat"), "earlier\n");

  // Too many levels kept by the option: the file's count is said, and
  // the number kept.
  const std::string kept_n = std::to_string(maxlev + 10);
  write_file(dir / "bigger.lamda", ladder_lamda(maxlev + 30));
  const auto too_many_kept = run_molconv(dir.path(), {"--max-levels", kept_n, "bigger.lamda", "out.dat"});
  EXPECT_EQ(too_many_kept.status, 1);
  EXPECT_EQ(too_many_kept.err, "molconv: bigger.lamda: " + std::to_string(maxlev + 30) +
                                   " levels, " + kept_n + " kept, more than linepop takes (" +
                                   std::to_string(maxlev) + "); keep the lowest with --max-levels " +
                                   std::to_string(maxlev) +
                                   " or --max-energy K, or rebuild with -DLINEPOP_MAXLEV=" + kept_n +
                                   "\n");
  EXPECT_EQ(read_file(dir / "out.dat"), "earlier\n");

  const auto kept = run_molconv(dir.path(), {"--max-levels", std::to_string(maxlev), "big.lamda", "out.dat"});
  EXPECT_EQ(kept.status, 0);
  const std::string data = read_file(dir / "out.dat");
  EXPECT_TRUE(data.find("\n " + std::to_string(maxlev) + "\n") != std::string::npos);
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 5 + 2 * maxlev + (maxlev - 1));
  EXPECT_TRUE(kept.err.starts_with("molconv: big.lamda: kept the lowest " + std::to_string(maxlev) +
                                   " of " + n + " levels (up to "))
      << kept.err;
  EXPECT_TRUE(kept.err.ends_with("); 1 of " + std::to_string(maxlev) + " transitions dropped\n"))
      << kept.err;

  // Energies J(J+1) cm^-1: 2 cm^-1 (2.88 K) keeps J = 0, 1.
  const auto low = run_molconv(dir.path(), {"--max-energy=3", "big.lamda", "-"});
  EXPECT_EQ(low.status, 0);
  EXPECT_EQ(low.err, "molconv: big.lamda: kept the lowest 2 of " + n +
                         " levels (up to 2.88 K); " + std::to_string(maxlev - 1) + " of " +
                         std::to_string(maxlev) + " transitions dropped\n");
  EXPECT_TRUE(low.out.ends_with("  Upper  Lower  A (s-1)  Freq (GHz) \n 2    1    1.0E-05\n")) << low.out;

  const auto none = run_molconv(dir.path(), {"--max-energy", "-1", "big.lamda", "-"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "molconv: big.lamda: no level lies at or below -1.00 K\n");
  EXPECT_EQ(none.out, "");
}

}  // namespace
