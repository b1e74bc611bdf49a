// A run's outputs are all or nothing, two outputs never name one file,
// options that would do nothing are said to, and memory is bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ltespec_test_support.hpp"

namespace {

using ltespec_test::run_ltespec;

const std::vector<std::string> co = {"co.lamda", "-N", "1e16", "-T", "20", "-w", "1",
                                     "--band", "115.26:115.28", "--channel", "1"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Two outputs on one file, however named, are refused before anything is
// written: by the file (device and inode, or the folder and name of one
// not yet made), not by the words.
TEST(OutputsTogether, TwoOutputsOnOneFileAreRefused) {
  testsupport::TempDir dir;
  ltespec_test::copy_examples(dir, {"co.lamda"});
  std::filesystem::create_directory(dir / "sub");
  testsupport::write_file(dir / "old.png", "old");
  std::filesystem::create_symlink("old.png", dir / "link.png");
  const struct {
    std::vector<std::string> outputs;
    std::string message;
  } cases[] = {
      {{"--fits", "x.fits", "-o", "x.fits"}, "-o and --fits name one file (\"x.fits\")"},
      {{"--fits", "a.png", "--plot", "./a.png"}, "--fits and --plot name one file (\"./a.png\")"},
      {{"--plot", "a.png", "-o", "sub/../a.png"}, "-o and --plot name one file (\"a.png\")"},
      {{"--plot", "old.png", "--fits", "link.png"}, "--fits and --plot name one file (\"old.png\")"},
  };
  for (const auto& k : cases) {
    const auto r = run_ltespec(dir, with(co, k.outputs));
    EXPECT_EQ(r.status, 2) << k.message;
    EXPECT_EQ(r.err, "ltespec: " + k.message + ". Try 'ltespec --help'.\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.fits"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
    EXPECT_EQ(testsupport::read_file(dir / "old.png"), "old");
  }
  // Different files in one folder are fine.
  const auto fine = run_ltespec(dir, with(co, {"--fits", "a.fits", "--plot", "a.png", "-o", "a.csv"}));
  EXPECT_EQ(fine.status, 0) << fine.err;
}

// A later output that cannot be made leaves the earlier ones' files as
// they were: nothing is renamed until every output is complete.
TEST(OutputsTogether, AFailedOutputLeavesEveryOtherFileAsItWas) {
  testsupport::TempDir dir;
  ltespec_test::copy_examples(dir, {"co.lamda"});
  testsupport::write_file(dir / "s.fits", "old fits");
  testsupport::write_file(dir / "s.csv", "old csv");
  for (const std::vector<std::string>& outputs :
       {std::vector<std::string>{"--fits", "s.fits", "--plot", "nosuch/s.png", "-o", "s.csv"},
        std::vector<std::string>{"--fits", "s.fits", "-o", "nosuch/s.csv"},
        std::vector<std::string>{"--plot", "nosuch/s.png", "-o", "s.csv"}}) {
    const auto r = run_ltespec(dir, with(co, outputs));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("nosuch/s."), std::string::npos) << r.err;
    EXPECT_EQ(testsupport::read_file(dir / "s.fits"), "old fits");
    EXPECT_EQ(testsupport::read_file(dir / "s.csv"), "old csv");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

// Options that would change nothing: an error when they can only be a
// mistake, a note when the run still means something.
TEST(OutputsTogether, OptionsThatWouldDoNothingAreSaidToDoNothing) {
  testsupport::TempDir dir;
  ltespec_test::copy_examples(dir, {"co.lamda"});
  // --rest alone gives the CSV its velocities.
  const auto rest = run_ltespec(dir, with(co, {"--rest", "115.27"}));
  EXPECT_EQ(rest.status, 0) << rest.err;
  EXPECT_EQ(rest.out.substr(0, rest.out.find('\n')), "freq_ghz,v_kms,tb_k,tau_CO");
  for (const char* option : {"--dish", "--beam"}) {
    const auto beam = run_ltespec(dir, with(co, {option, "12"}));
    EXPECT_EQ(beam.status, 0) << beam.err;
    EXPECT_EQ(beam.err, "ltespec: note: " + std::string(option) +
                            " changes no brightness without --size (the source fills the "
                            "beam): it gives the column s_jy_beam\n");
  }
}

// What a run would hold is bounded before it is computed, with the memory
// it would take; and memory that cannot be had is one line and status 2.
TEST(OutputsTogether, MemoryIsBoundedAndItsLackIsOneLine) {
  testsupport::TempDir dir;
  ltespec_test::copy_examples(dir, {"co.lamda"});
  const auto r = run_ltespec(dir, {"co.lamda", "co.lamda", "-N", "1e16", "-T", "20", "-w", "1",
                                   "--band", "100:200", "--channel", "0.001"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "ltespec: 100000000 channels and 2 components need about 9.6 GB of memory, above "
            "the 8.6 GB a run may take: fewer or wider channels, or fewer components\n");
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a limit on address space stops the sanitizer itself";
#else
  // 5e7 channels (about 3 GB) within 400 MB of address space.
  const auto lack = testsupport::run_process(
      "/bin/sh", "", dir.path(), 60,
      {"-c", "ulimit -v 400000 && exec \"$0\" co.lamda -N 1e16 -T 20 -w 1 --band 100:110 "
             "--channel 0.0002 -o out.csv",
       LTESPEC_PATH});
  EXPECT_EQ(lack.status, 2);
  EXPECT_EQ(lack.err, "ltespec: not enough memory for this run\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
#endif
}

}  // namespace
