// ltemodel as a user runs it: the command line, the outputs, the files
// it reads and writes, and how it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "config/build_config.hpp"
#include "ltemodel_test_support.hpp"

namespace {

using ltemodel_test::fixture;
using ltemodel_test::parse_csv;
using ltemodel_test::run_ltemodel;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

TEST(Program, HelpAndVersion) {
  TempDir dir;
  const auto help = run_ltemodel(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ltemodel [options] FILE\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("tex,upper,lower,label,freq_ghz"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const auto version = run_ltemodel(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "ltemodel (rotlines) " ROTLINES_VERSION "\n");
}

TEST(Program, UsageErrorsAreOneLineAndStatusTwo) {
  TempDir dir;
  const auto r = run_ltemodel(dir, {"-T", "20"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ltemodel: no FILE given. Try 'ltemodel --help'.\n");
}

TEST(Program, FilesThatCannotBeUsed) {
  TempDir dir;
  write_file(dir / "bad.dat", " t\n 1\n l\n a\n h\n 1 0 x\n h\n");
  write_file(dir / "xy.lamda", fixture("xy.lamda"));
  write_file(dir / "two.dat", fixture("two_level.dat"));
  // A file that cannot be read is a failure (status 2), one refused for
  // what it holds is refused (status 1).
  const struct {
    std::vector<std::string> args;
    std::string err;
    int status;
  } cases[] = {
      {{"-T", "20", "nosuch.dat"}, "ltemodel: nosuch.dat: cannot open: No such file or directory\n", 2},
      {{"-T", "20", "."}, "ltemodel: .: cannot read: Is a directory\n", 2},
      {{"-T", "20", "bad.dat"}, "ltemodel: bad.dat:6: cannot read \"x\" as a real number\n", 1},
      // Forced to the wrong kind.
      {{"-T", "20", "--format", "data", "xy.lamda"},
       "ltemodel: xy.lamda:2: cannot read \"XY\" as an integer\n", 1},
      {{"-T", "20", "--format", "lamda", "two.dat"},
       "ltemodel: two.dat:3: cannot read \"labels\" as the number of levels\n", 1},
  };
  for (const auto& c : cases) {
    const auto r = run_ltemodel(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(Program, TheKindOfFileIsToldByItsContent) {
  TempDir dir;
  write_file(dir / "xy.lamda", fixture("xy.lamda"));
  const auto detected = run_ltemodel(dir, {"-T", "10,30", "-N", "1e14", "--csv", "xy.lamda"});
  const auto forced =
      run_ltemodel(dir, {"-T", "10,30", "-N", "1e14", "--csv", "--format", "lamda", "xy.lamda"});
  ASSERT_EQ(detected.status, 0) << detected.err;
  EXPECT_EQ(detected.out, forced.out);
  const auto csv = parse_csv(detected.out);
  ASSERT_EQ(csv.rows.size(), 6u);
  // The file's own frequency where it gives one; else the one from the
  // energies (30 cm-1 is 899.377 GHz).
  EXPECT_EQ(csv.rows[0][csv.column("freq_ghz")], "299.7924");
  EXPECT_EQ(csv.rows[1][csv.column("freq_ghz")], "599.5849");
  EXPECT_NEAR(csv.number(2, "freq_ghz"), 899.377, 1e-3);
  EXPECT_EQ(csv.rows[2][csv.column("label")], "J=2 - J=0");
  EXPECT_NEAR(csv.number(0, "eu_k"), 10.0 * 1.438768726464184, 1e-12);
}

TEST(Program, CsvColumns) {
  TempDir dir;
  write_file(dir / "two.dat", fixture("two_level.dat"));
  const struct {
    std::vector<std::string> args;
    std::string header;
    std::size_t rows;
  } cases[] = {
      {{"-T", "10:30:10", "--csv", "two.dat"},
       "tex,upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w", 3},
      {{"-T", "10:30:10", "-N", "1e14", "--csv", "two.dat"},
       "tex,upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w,tau,tr_k,w_kkms,flux_cgs", 3},
      {{"-T", "1:100:1", "--partition", "--csv", "two.dat"}, "tex,q", 100},
  };
  for (const auto& c : cases) {
    const auto r = run_ltemodel(dir, c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto csv = parse_csv(r.out);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.header);
    EXPECT_EQ(csv.rows.size(), c.rows);
    for (const auto& row : csv.rows) EXPECT_EQ(row.size(), csv.header.size());
  }
  // Numbers are the shortest text that reads back exactly.
  const auto r = run_ltemodel(dir, {"-T", "0.1:0.3:0.1,2.725", "--partition", "--csv", "two.dat"});
  EXPECT_EQ(r.out.substr(0, r.out.find('\n', 6) + 1), "tex,q\n0.1,1\n");
  EXPECT_NE(r.out.find("\n0.3,1.00000000000001\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n2.725,1.0764504483525055\n"), std::string::npos) << r.out;
}

// The readable table of a small case, exactly.
TEST(Program, ReadableTable) {
  TempDir dir;
  write_file(dir / "two.dat", fixture("two_level.dat"));
  const auto r = run_ltemodel(dir, {"-T", "20,5", "-N", "1e16", "-w", "0.5", "two.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, fixture("two_level.table"));
  const auto p = run_ltemodel(dir, {"-T", "10,20", "--partition", "two.dat"});
  EXPECT_EQ(p.out,
            "File  two.dat\n"
            "\n"
            "       Tex  Q\n"
            "         K\n"
            "        10  2.103638323514327\n"
            "        20  2.8195919791379005\n");
}

TEST(Program, OutputFile) {
  TempDir dir;
  write_file(dir / "two.dat", fixture("two_level.dat"));
  const std::vector<std::string> args = {"-T", "20", "-N", "1e14", "two.dat"};
  const auto plain = run_ltemodel(dir, args);
  auto to_file = args;
  to_file.insert(to_file.end(), {"-o", "out.txt"});
  const auto r = run_ltemodel(dir, to_file);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(dir / "out.txt"), plain.out);
  auto dash = args;
  dash.insert(dash.end(), {"-o", "-"});
  EXPECT_EQ(run_ltemodel(dir, dash).out, plain.out);
}

// A run that fails leaves an earlier output file as it was, and a folder
// that does not exist is one line and status 2.
TEST(Program, FailuresLeaveOutputFilesAlone) {
  TempDir dir;
  write_file(dir / "out.csv", "earlier\n");
  auto r = run_ltemodel(dir, {"-T", "20", "-o", "out.csv", "nosuch.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(dir / "out.csv"), "earlier\n");
  r = run_ltemodel(dir, {"-T", "20", "-o", "out.csv", "-w", "0", "nosuch.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(dir / "out.csv"), "earlier\n");

  write_file(dir / "two.dat", fixture("two_level.dat"));
  r = run_ltemodel(dir, {"-T", "20", "-o", "nofolder/out.csv", "two.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("ltemodel: cannot create"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "nofolder"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

}  // namespace
