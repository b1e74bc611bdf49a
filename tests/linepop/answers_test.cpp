// Answers that linepop refuses at its prompts: a temperature of exactly 0
// and file names longer than a name may be.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "linepop_test_support.hpp"
#include "recio/record_io.hpp"

namespace linepop {
namespace {

using linepop_test::fixture;
using linepop_test::prompts;
using linepop_test::run_linepop;
using testsupport::TempDir;
using testsupport::write_file;

const std::string first_two_prompts = prompts.substr(0, prompts.rfind("  Output file"));

// Zero, however written, leaves the populations undefined: refused at once
// (status 2), before the report's name is asked.  Any other temperature,
// however small or large, negative included, is used.
TEST(TemperatureAnswer, ExactlyZeroIsRefused) {
  struct Case {
    const char* tx;
    bool refused;
  };
  const Case cases[] = {{"0", true},       {"-0", true},     {"0.0E5", true}, {"0D0", true},
                        {"1e-30", false},  {"-1e-30", false}, {"1e30", false}, {"-10", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tx);
    TempDir dir;
    write_file(dir / "data.dat", fixture("rotor.dat"));
    const auto run = run_linepop(dir, "data.dat", c.tx, "out.txt");
    if (c.refused) {
      EXPECT_EQ(run.out, first_two_prompts);
      EXPECT_EQ(run.err, "linepop: standard input:2: the excitation temperature must not be 0\n");
      EXPECT_EQ(run.status, recio::failure_status);
      EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(std::filesystem::exists(dir / "out.txt"));
    }
  }
}

// A name is at most 80 characters (trailing blanks aside); a longer one is
// refused rather than cut, which would name another file.  Messages show a
// name whole, however long.
TEST(FileNameAnswers, LongerThanEightyCharactersIsRefused) {
  TempDir dir;
  write_file(dir / "data.dat", fixture("rotor.dat"));
  const std::string eighty = "./" + std::string(70, 'r') + "_out.txt";  // 80 characters
  ASSERT_EQ(eighty.size(), 80u);
  const std::string missing = "./" + std::string(70, 'm') + "_dat.txt";

  struct Case {
    const char* what;
    std::string data, report;
    std::string out, err;
    int status;
  };
  const Case cases[] = {
      {"a data file name of 81 characters", "./" + std::string(71, 'd') + "_dat.txt", "out.txt",
       prompts.substr(0, prompts.find("  Excitation")),
       "linepop: standard input:1: a file name may have at most 80 characters; this one has 81\n",
       2},
      {"a report name of 81 characters", "data.dat", eighty + "x", prompts,
       "linepop: standard input:3: a file name may have at most 80 characters; this one has 81\n",
       2},
      {"a report name of 80 characters and trailing blanks", "data.dat",
       eighty + std::string(40, ' '), prompts, "", 0},
      {"a missing data file of 80 characters, named whole", missing, "out.txt", prompts,
       "linepop: cannot open \"" + missing + "\": No such file or directory\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = run_linepop(dir, c.data, "20", c.report);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
  }
  // Only the report of 80 characters was written; nothing was cut short.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data.dat", eighty.substr(2)}));
}

}  // namespace
}  // namespace linepop
