// The command line of linepop and rotlad: --help, --version, usage errors,
// and the dialogue untouched when there are no arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/build_config.hpp"
#include "support/process.hpp"

namespace {

using testsupport::run_process;
using testsupport::TempDir;

struct Program {
  std::string name;
  std::string path;
  // The question as standard output shows it: rotlad passes its text with one leading blank, and
  // list-directed output puts another in front.
  std::string first_question;
};

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"linepop", LINEPOP_PATH, "  Molecular transition data file ? \n"},
      {"rotlad", ROTLAD_PATH, "  Molecular constants file ? \n"},
  };
  return all;
}

TEST(CommandLine, VersionIsOneLineWithTheBuildsVersion) {
  TempDir dir;
  for (const Program& p : programs()) {
    const auto r = run_process(p.path, "", dir.path(), 20, {"--version"});
    EXPECT_EQ(r.out, p.name + " (rotlines) " ROTLINES_VERSION "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0) << p.name;
  }
}

TEST(CommandLine, HelpShowsUsageAndReadsNothing) {
  TempDir dir;
  for (const Program& p : programs()) {
    for (const char* flag : {"--help", "-h"}) {
      // The input holds answers to the dialogue, so a program that overlooked the flag would go on
      // to ask its questions and be caught by the search for "?".
      const auto r = run_process(p.path, "co.dat\n20\nr.txt\n", dir.path(), 20, {flag});
      // With position 0, rfind can match only at the start, so this checks that the output begins
      // with the usage line.
      EXPECT_EQ(r.out.rfind("Usage: " + p.name + "\n", 0), 0u) << r.out;
      EXPECT_NE(r.out.find("man " + p.name + "\n"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("?"), std::string::npos) << "asked a question: " << r.out;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0) << p.name << ' ' << flag;
    }
  }
}

TEST(CommandLine, AnyOtherArgumentIsAOneLineUsageErrorWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // the argument the message names
  };
  // A help or version flag counts only when it stands alone and in full: "--hel" is refused, and
  // after "--help" or "--version" the second argument is the one named. With "co.dat" first, that
  // is named instead. The line feed in "a\nb" is shown as '?', which keeps the message on one
  // line.
  const std::vector<Case> cases = {
      {{"co.dat"}, "co.dat"},
      {{"-x"}, "-x"},
      {{"--hel"}, "--hel"},
      {{"-h", "co.dat"}, "co.dat"},
      {{"--"}, "--"},
      {{""}, ""},
      {{"--help", "co.dat"}, "co.dat"},
      {{"--version", "--help"}, "--help"},
      {{"co.dat", "--help"}, "co.dat"},
      {{"a\nb"}, "a?b"},
  };
  TempDir dir;
  for (const Program& p : programs()) {
    for (const Case& c : cases) {
      const auto r = run_process(p.path, "", dir.path(), 20, c.args);
      EXPECT_EQ(r.err, p.name + ": unexpected argument \"" + c.named + "\". Try '" + p.name + " --help'.\n")
          << p.name << ' ' << c.args[0];
      EXPECT_EQ(r.out, "") << p.name << ' ' << c.args[0];
      EXPECT_EQ(r.status, 2) << p.name << ' ' << c.args[0];
    }
  }
}

TEST(CommandLine, WithoutArgumentsTheDialogueStarts) {
  TempDir dir;
  for (const Program& p : programs()) {
    // Standard input is empty, so the program asks its first question and then meets the end of
    // file before a single record is read, hence record 0 and status 2.
    const auto r = run_process(p.path, "", dir.path(), 20);
    EXPECT_EQ(r.out, p.first_question) << p.name;
    EXPECT_EQ(r.err, p.name + ": standard input: unexpected end of file after record 0\n");
    EXPECT_EQ(r.status, 2) << p.name;
  }
}

TEST(CommandLine, AFailedWriteOfTheHelpIsReported) {
  TempDir dir;
  for (const Program& p : programs()) {
    // The shell is needed for the redirection to /dev/full, where writes fail for lack of space.
    // The program's path is passed as $0 rather than pasted into the command, so blanks in it do
    // no harm.
    const auto r = run_process("/bin/sh", "", dir.path(), 20,
                               {"-c", "\"$0\" --help >/dev/full", p.path});
    EXPECT_EQ(r.err, p.name + ": cannot write standard output: No space left on device\n");
    EXPECT_EQ(r.status, 2) << p.name;
  }
}

}  // namespace
