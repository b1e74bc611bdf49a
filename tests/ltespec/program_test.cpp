// ltespec as a user runs it: help and version, usage errors, files that
// cannot be used, the channels of a band, where the CSV goes, and a
// closed pipe.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/build_config.hpp"
#include "ltespec_test_support.hpp"

namespace {

using ltespec_test::copy_examples;
using ltespec_test::parse_spectrum;
using ltespec_test::run_ltespec;
using testsupport::TempDir;

TEST(Program, HelpAndVersion) {
  TempDir dir;
  const auto help = run_ltespec(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"--band FMIN:FMAX", "--observed", "--model", "--fits", "--plot",
                           "freq_ghz,tb_k", "Exit status"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  EXPECT_EQ(help.err, "");
  const auto version = run_ltespec(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "ltespec (rotlines) " ROTLINES_VERSION "\n");
}

TEST(Program, UsageErrorsAreOneLineAndStatusTwo) {
  TempDir dir;
  const std::vector<std::string> ok = {"-N", "1e16", "-T", "20", "-w", "1", "--band", "115:116",
                                       "--channel", "1"};
  const auto plus = [&](std::vector<std::string> more) {
    std::vector<std::string> a = ok;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const struct {
    std::vector<std::string> args;
    std::string what;
  } cases[] = {
      {ok, "no FILE given"},
      {{"-T", "20", "-w", "1", "--band", "1:2", "--channel", "1", "x"}, "no column density given (-N)"},
      {{"-N", "1", "-w", "1", "--band", "1:2", "--channel", "1", "x"}, "no excitation temperature given (-T)"},
      {{"-N", "1", "-T", "20", "--band", "1:2", "--channel", "1", "x"}, "no line width given (-w)"},
      {{"-N", "1", "-T", "20", "-w", "1", "--channel", "1", "x"}, "no band given (--band FMIN:FMAX or --observed)"},
      {{"-N", "1", "-T", "20", "-w", "1", "--band", "1:2", "x"}, "no channel width given (--channel)"},
      {plus({"--observed", "o.csv", "x"}), "--observed gives the channels: no --band or --channel with it"},
      {plus({"--beam", "10", "--dish", "12", "x"}), "--beam and --dish exclude each other"},
      {plus({"--size", "10", "x"}), "--size needs a beam (--beam or --dish)"},
      {plus({"--fits", "-", "x"}), "--fits and --plot write files: - is not one"},
      {{"--model", "m.toml", "x"}, "--model takes no FILE: the model file names them"},
      {{"--model", "m.toml", "-T", "20"}, "--tex goes in the model file with --model"},
      {{"--model", "m.toml", "--band", "1:2"}, "--band goes in the model file with --model"},
      {plus({"-", "-"}), "standard input (-) can be read only once"},
  };
  for (const auto& c : cases) {
    const auto r = run_ltespec(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ltespec: " + c.what + ". Try 'ltespec --help'.\n");
  }
  // Values the shared number grammar and the options refuse.
  for (const std::vector<std::string>& args :
       {plus({"-T", "20K", "x"}), plus({"--band", "116:115", "x"}), plus({"--velocity", "lsr", "x"}),
        plus({"--plot", "s.jpg", "x"}), plus({"--channel", "0", "x"})}) {
    const auto r = run_ltespec(dir, args);
    EXPECT_EQ(r.status, 2) << args[args.size() - 2];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Try 'ltespec --help'."), std::string::npos) << r.err;
  }
}

TEST(Program, FilesThatCannotBeUsed) {
  TempDir dir;
  copy_examples(dir, {"co.lamda", "hfx.cat"});
  testsupport::write_file(dir / "bad.lamda", testsupport::read_file(dir / "co.lamda").substr(0, 300));
  const std::vector<std::string> ok = {"-N", "1e16", "-T", "20", "-w", "1", "--band", "115:116",
                                       "--channel", "1"};
  const struct {
    std::string file;
    std::vector<std::string> more;
    int status;
    std::string err_start;
  } cases[] = {
      {"nosuch.lamda", {}, 2, "ltespec: nosuch.lamda: cannot open: No such file or directory\n"},
      {"bad.lamda", {}, 1, "ltespec: bad.lamda:"},
      {"hfx.cat", {}, 2, "ltespec: hfx.cat"},  // a catalogue needs its partition table
      {"co.lamda", {"--observed", "nosuch.csv"}, 2, "ltespec: nosuch.csv: cannot open: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.more.empty() ? ok : std::vector<std::string>(ok.begin(), ok.begin() + 6);
    args.insert(args.end(), c.more.begin(), c.more.end());
    args.push_back(c.file);
    const auto r = run_ltespec(dir, args);
    EXPECT_EQ(r.status, c.status) << c.file << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, c.err_start.size()), c.err_start) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
  }
}

// Channel i covers [FMIN + iW, FMIN + (i+1)W] for i < ceil((FMAX - FMIN)/W
// - 1e-9); freq_ghz is its centre.  A model without a line in the band
// says so.
TEST(Program, TheChannelsOfABand) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const struct {
    const char* band;
    const char* channel;
    std::size_t n;
  } cases[] = {{"100:100.0009", "0.3", 3}, {"100:100.001", "0.3", 4}, {"100:100.0001", "0.3", 1}};
  for (const auto& c : cases) {
    const auto r = run_ltespec(dir, {"-N", "1e16", "-T", "20", "-w", "1", "--band", c.band,
                                     "--channel", c.channel, "co.lamda"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "ltespec: warning: CO: no line reaches into the band\n");
    const auto s = parse_spectrum(r.out);
    EXPECT_EQ(s.header, (std::vector<std::string>{"freq_ghz", "tb_k", "tau_CO"}));
    ASSERT_EQ(s.rows.size(), c.n) << c.band;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
      EXPECT_NEAR(s.rows[i][0], 100.0 + 0.0003 * (static_cast<double>(i) + 0.5), 1e-12);
      EXPECT_EQ(s.rows[i][1], 0.0);
    }
  }
}

// What the partition function cannot tell is said once per component: a
// temperature below a catalogue's table.
TEST(Program, PartitionWarnings) {
  TempDir dir;
  copy_examples(dir, {"hfx.cat", "hfx_partition.txt"});
  const auto r = run_ltespec(dir, {"-N", "1e13", "-T", "2", "-w", "1", "--band", "93.17:93.18",
                                   "--channel", "0.1", "--partition-table", "hfx_partition.txt",
                                   "hfx.cat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "ltespec: warning: hfx: 2 K lies below the partition table (2.725 to 300 K), a factor "
            "1.36 beyond its lowest temperature: Q is extended by the power law of its nearest "
            "segment, which underestimates Q below the table\n");
}

// The CSV goes to standard output, or to -o; with --fits or --plot alone,
// nowhere.  An output that fails leaves the earlier file as it was; a
// pipe nobody reads ends the run as recio ends every program's: one line
// at most, a failure.
TEST(Program, WhereTheOutputGoes) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const std::vector<std::string> run = {"-N", "1e16", "-T", "20", "-w", "1", "--band",
                                        "115.27:115.272", "--channel", "0.1", "co.lamda"};
  const auto plus = [&](std::vector<std::string> more) {
    std::vector<std::string> a = run;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const auto shown = run_ltespec(dir, run);
  ASSERT_EQ(shown.status, 0);
  ASSERT_EQ(run_ltespec(dir, plus({"-o", "s.csv"})).out, "");
  EXPECT_EQ(testsupport::read_file(dir / "s.csv"), shown.out);
  EXPECT_EQ(run_ltespec(dir, plus({"-o", "-", "--fits", "s.fits"})).out, shown.out);
  EXPECT_EQ(run_ltespec(dir, plus({"--plot", "s.svg"})).out, "");
  EXPECT_NE(testsupport::read_file(dir / "s.svg").find("<svg"), std::string::npos);
  // The input is never replaced by an output.
  const auto clobber = run_ltespec(dir, plus({"-o", "co.lamda"}));
  EXPECT_EQ(clobber.status, 2);
  EXPECT_NE(testsupport::read_file(dir / "co.lamda").find("CO"), std::string::npos);
  // A folder in the way: the run fails, nothing is left behind.
  std::filesystem::create_directory(dir / "d.fits");
  const auto failed = run_ltespec(dir, plus({"--fits", "d.fits"}));
  EXPECT_EQ(failed.status, 2);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "d.fits"));

  testsupport::Launch launch;
  launch.args = run;
  launch.dir = dir.path();
  launch.out = testsupport::StdoutKind::broken;
  const auto broken = testsupport::run(LTESPEC_PATH, launch, "");
  EXPECT_FALSE(broken.hung);
  EXPECT_EQ(broken.status, 128 + SIGPIPE);  // quietly, as a filter ended by SIGPIPE
  EXPECT_EQ(broken.err, "");
}

}  // namespace
