// ltemodel as a user runs it: the command line, the outputs, the files
// it reads and writes, and how it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "config/build_config.hpp"
#include "ltemodel_test_support.hpp"

namespace {

using ltemodel_test::copy_fixtures;
using ltemodel_test::fixture;
using ltemodel_test::parse_csv;
using ltemodel_test::run_ltemodel;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// A command for sh that runs ltemodel with the rest of the words.
std::string shell_command(const char* rest) {
  std::string command = "'";
  command += LTEMODEL_PATH;
  command += "' ";
  command += rest;
  return command;
}

std::size_t count_lines(const std::string& s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

TEST(Program, HelpAndVersion) {
  TempDir dir;
  for (const char* help : {"--help", "-h"}) {
    const auto r = run_ltemodel(dir, {"-T", "20", help, "--bogus"});
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_EQ(r.err, "") << help;
    EXPECT_NE(r.out.find("Usage: ltemodel"), std::string::npos) << r.out;
    for (const char* word : {"--partition-table", "--line", "--fmin", "--fmax", "--sort",
                             "START:END:xFACTOR", "n_cm2",
                             "upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w",
                             "tau,tr_k,w_kkms,flux_cgs"})
      EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
  const auto version = run_ltemodel(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "ltemodel (rotlines) " ROTLINES_VERSION "\n");
}

// A usage error: nothing on standard output, one line on standard error
// that names the program and what is wrong and points to --help, status 2.
TEST(Program, UsageErrorsAreOneLineAndStatusTwo) {
  TempDir dir;
  copy_fixtures(dir, {"two_level.dat"});
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"-T", "20"}, "FILE"},
      {{"two_level.dat"}, "no excitation temperature given (-T)"},
      {{"-T", "20", "two_level.dat", "y"}, "y"},
      {{"-T", "20K", "two_level.dat"}, "\"20K\" is not a number"},
      {{"-T", "20", "-N", "1e12:1e18:x1", "two_level.dat"}, "--column"},
      {{"-T", "20", "--line", "9-9", "two_level.dat"}, "--line \"9-9\" matches no line"},
      {{"-T", "20", "--fmin", "300", "two_level.dat"}, "band"},
      {{"-T", "20", "--sort", "w", "two_level.dat"}, "--sort w"},
  };
  for (const auto& c : cases) {
    const auto r = run_ltemodel(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.named;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("ltemodel: ", 0), 0u) << r.err;
    EXPECT_EQ(count_lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Try 'ltemodel --help'."), std::string::npos) << r.err;
  }
}

TEST(Program, FilesThatCannotBeUsed) {
  TempDir dir;
  write_file(dir / "bad.dat", " t\n 1\n l\n a\n h\n 1 0 x\n h\n");
  copy_fixtures(dir, {"xy.lamda", "two_level.dat", "two_level.cat", "two_level_q.txt"});
  // A file that cannot be read, or a file missing, is a failure (status
  // 2); one refused for what it holds is refused (status 1).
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
      {{"-T", "20", "--format", "lamda", "two_level.dat"},
       "ltemodel: two_level.dat:3: cannot read \"labels\" as the number of levels\n", 1},
      // A catalogue needs its partition table, and only a catalogue takes
      // one.
      {{"-T", "20", "two_level.cat"},
       "ltemodel: two_level.cat: a catalogue file needs the partition function of its species "
       "(--partition-table)\n",
       2},
      {{"-T", "20", "--partition-table", "two_level_q.txt", "xy.lamda"},
       "ltemodel: xy.lamda: a partition table is taken only with a catalogue file; this one has "
       "its levels\n",
       2},
      {{"-T", "20", "--partition-table", "nosuch.txt", "two_level.cat"},
       "ltemodel: nosuch.txt: cannot open: No such file or directory\n", 2},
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
  copy_fixtures(dir, {"xy.lamda"});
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
  // cm-1 times the exact h c / k.
  EXPECT_NEAR(csv.number(0, "eu_k"), 10.0 * 1.4387768775039337, 1e-13);
}

// "-" reads standard input, for every kind of file.
TEST(Program, StandardInput) {
  TempDir dir;
  copy_fixtures(dir, {"xy.lamda", "two_level.dat", "two_level.cat", "two_level_q.txt"});
  const struct {
    const char* file;
    std::vector<std::string> more;
  } cases[] = {
      {"xy.lamda", {}},
      {"two_level.dat", {}},
      {"two_level.cat", {"--partition-table", "two_level_q.txt"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-T", "10,20", "-N", "1e14", "--csv"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    auto named = args;
    named.push_back(c.file);
    args.push_back("-");
    const auto from_file = run_ltemodel(dir, named);
    const auto from_input = run_ltemodel(dir, args, fixture(c.file));
    ASSERT_EQ(from_input.status, 0) << from_input.err;
    EXPECT_EQ(from_input.out, from_file.out) << c.file;
    EXPECT_GT(count_lines(from_input.out), 2u);
  }
  const auto table = run_ltemodel(dir, {"-T", "20", "-"}, fixture("two_level.dat"));
  EXPECT_EQ(table.out.rfind("File  -\n", 0), 0u) << table.out;
  const auto empty = run_ltemodel(dir, {"-T", "20", "-"}, "");
  EXPECT_NE(empty.status, 0);
  EXPECT_EQ(count_lines(empty.err), 1u) << empty.err;
  EXPECT_NE(empty.err.find("standard input"), std::string::npos) << empty.err;
}

TEST(Program, CsvColumns) {
  TempDir dir;
  copy_fixtures(dir, {"two_level.dat"});
  const std::string thin = "upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w";
  const std::string thick = ",tau,tr_k,w_kkms,flux_cgs";
  const struct {
    std::vector<std::string> args;
    std::string header;
    std::size_t rows;
  } cases[] = {
      {{"-T", "10:30:10", "--csv", "two_level.dat"}, "tex," + thin, 3},
      // Any -N gives the n_cm2 column, one value as well as several: a
      // script reads row["n_cm2"] whatever the count.
      {{"-T", "10:30:10", "-N", "1e14", "--csv", "two_level.dat"}, "tex,n_cm2," + thin + thick, 3},
      // One -N given twice is two column densities.
      {{"-T", "10:30:10", "-N", "1e14", "-N", "1e15", "--csv", "two_level.dat"},
       "tex,n_cm2," + thin + thick, 6},
      {{"-T", "10,20", "-N", "1e12:1e16:x10", "--csv", "two_level.dat"}, "tex,n_cm2," + thin + thick,
       10},
      {{"-T", "1:100:1", "--partition", "--csv", "two_level.dat"}, "tex,q", 100},
      {{"-T", "1:100:1", "-N", "1,2", "--partition", "--csv", "two_level.dat"}, "tex,q", 100},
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
  const auto r = run_ltemodel(dir, {"-T", "0.1:0.3:0.1,2.725", "--partition", "--csv", "two_level.dat"});
  EXPECT_EQ(r.out.substr(0, r.out.find('\n', 6) + 1), "tex,q\n0.1,1\n");
  EXPECT_NE(r.out.find("\n0.3,1.00000000000001\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n2.725,1.0764504483525055\n"), std::string::npos) << r.out;
}

// -N takes a list and ranges as -T does: the rows go temperature by
// temperature, and within one temperature column density by column
// density, in the order given; each row is the one a single -N gives.
TEST(Program, ListsOfColumnDensities) {
  TempDir dir;
  copy_fixtures(dir, {"xy.lamda"});
  const auto grid = run_ltemodel(dir, {"-T", "10,30", "-N", "1e12:1e14:x10,5e15", "--csv", "xy.lamda"});
  ASSERT_EQ(grid.status, 0) << grid.err;
  const auto csv = parse_csv(grid.out);
  ASSERT_EQ(csv.rows.size(), 2u * 4u * 3u);
  const double columns[] = {1e12, 1e13, 1e14, 5e15};
  std::size_t row = 0;
  for (const char* tex : {"10", "30"}) {
    for (const double n : columns) {
      std::ostringstream text;
      text << n;
      const auto one =
          parse_csv(run_ltemodel(dir, {"-T", tex, "-N", text.str(), "--csv", "xy.lamda"}).out);
      for (std::size_t j = 0; j < 3; ++j, ++row) {
        EXPECT_EQ(csv.rows[row][0], tex);
        EXPECT_EQ(csv.number(row, "n_cm2"), n);
        EXPECT_EQ(csv.rows[row], one.rows[j]) << "row " << row;
      }
    }
  }
  // The readable table: one block per temperature and column density.
  const auto table = run_ltemodel(dir, {"-T", "10,30", "-N", "1e12,1e14", "xy.lamda"});
  std::size_t blocks = 0;
  for (const std::string& line : ltemodel_test::lines_of(table.out))
    if (line.rfind("N     ", 0) == 0) ++blocks;
  EXPECT_EQ(blocks, 4u);
  EXPECT_NE(table.out.find("N     1e+14 cm-2"), std::string::npos);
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

// A zero is never printed with a sign: -N -0 gives 0 for tau, T_R, W and
// flux, and an energy of -0 or one that rounds to zero in the table is 0.
TEST(Program, NoNegativeZero) {
  TempDir dir;
  copy_fixtures(dir, {"xy.lamda"});
  write_file(dir / "neg.dat",
             " levels at -0 and just below 0\n 2\n labels\n a\n b\n levels\n 1 -0.0 1\n"
             " 2 -0.0001 3\n transitions\n 1 2 1e-5 100\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-T", "20", "-N", "-0", "--csv", "xy.lamda"},
        {"-T", "20", "-N", "-0", "xy.lamda"},
        {"-T", "20", "-N", "-0,1e14", "--tbg", "-0", "--csv", "xy.lamda"},
        {"-T", "20", "-N", "1e14", "--tbg", "20", "--csv", "xy.lamda"},
        {"-T", "2", "-N", "1e-300", "--tbg", "3", "--csv", "xy.lamda"},
        {"-T", "20", "-N", "1e14", "--csv", "neg.dat"},
        {"-T", "20", "-N", "1e14", "neg.dat"}}) {
    const auto r = run_ltemodel(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("-0,"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(",-0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(" -0 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("-0.0"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(" -0\n"), std::string::npos) << r.out;
  }
  const auto csv = parse_csv(run_ltemodel(dir, {"-T", "20", "-N", "-0", "--csv", "xy.lamda"}).out);
  for (const char* column : {"tau", "tr_k", "w_kkms", "flux_cgs"})
    EXPECT_EQ(csv.rows.at(0)[csv.column(column)], "0") << column;
}

// A level sum cut off while its highest level still holds more than 1e-3
// of the molecules is said once, at the first such temperature: an
// HCN-like rotor of 26 levels (LAMDA's HCN file) holds 0.36 % there at
// 300 K, 5.4e-4 at 200 K.
TEST(Program, WarnsOnceWhenTheLevelSumIsCutOff) {
  TempDir dir;
  copy_fixtures(dir, {"hcn_like.lamda"});
  const auto quiet = run_ltemodel(dir, {"-T", "10:200:10", "--csv", "hcn_like.lamda"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  const auto warm = run_ltemodel(dir, {"-T", "100,300,400,500", "hcn_like.lamda"});
  EXPECT_EQ(warm.status, 0);
  EXPECT_EQ(warm.err,
            "ltemodel: warning: at 300 K the highest level of the file still holds 0.36 % of the "
            "molecules: Q is underestimated there, and the lines' populations overestimated\n");
  const auto partition = run_ltemodel(dir, {"-T", "300", "--partition", "--csv", "hcn_like.lamda"});
  EXPECT_EQ(count_lines(partition.err), 1u) << partition.err;
}

TEST(Program, OutputFile) {
  TempDir dir;
  copy_fixtures(dir, {"two_level.dat"});
  const std::vector<std::string> args = {"-T", "20", "-N", "1e14", "two_level.dat"};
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

// An output that is one of the files read (the input or the partition
// table, by its name, another spelling, a symbolic or a hard link) is
// refused before anything is written, status 2; standard output appended
// to the input too.  The files are left as they were.
TEST(Program, OutputOverAFileReadIsRefused) {
  TempDir dir;
  copy_fixtures(dir, {"two_level.dat", "two_level.cat", "two_level_q.txt"});
  std::filesystem::create_symlink("two_level.dat", dir / "link.dat");
  std::filesystem::create_hard_link(dir / "two_level.dat", dir / "hard.dat");
  const struct {
    std::vector<std::string> args;
    const char* output;
  } cases[] = {
      {{"-T", "20", "two_level.dat"}, "two_level.dat"},
      {{"-T", "20", "two_level.dat"}, "./two_level.dat"},
      {{"-T", "20", "two_level.dat"}, "link.dat"},
      {{"-T", "20", "two_level.dat"}, "hard.dat"},
      {{"-T", "20", "link.dat"}, "two_level.dat"},
      {{"-T", "20", "--csv", "--partition", "two_level.dat"}, "two_level.dat"},
      {{"-T", "20", "--partition-table", "two_level_q.txt", "two_level.cat"}, "two_level.cat"},
      {{"-T", "20", "--partition-table", "two_level_q.txt", "two_level.cat"}, "two_level_q.txt"},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.insert(args.end(), {"-o", c.output});
    const auto r = run_ltemodel(dir, args);
    EXPECT_EQ(r.status, 2) << c.output;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(count_lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("it is the file read as"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir / "two_level.dat"), fixture("two_level.dat"));
    EXPECT_EQ(read_file(dir / "two_level.cat"), fixture("two_level.cat"));
    EXPECT_EQ(read_file(dir / "two_level_q.txt"), fixture("two_level_q.txt"));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);

  // Standard output appended to the input, and the input given on
  // standard input with -o naming its file.
  const auto appended = testsupport::run_process(
      "/bin/sh", "", dir.path(), 20, {"-c", shell_command("-T 20 two_level.dat >> two_level.dat")});
  EXPECT_EQ(appended.status, 2) << appended.err;
  EXPECT_NE(appended.err.find("it is the file read as"), std::string::npos) << appended.err;
  EXPECT_EQ(read_file(dir / "two_level.dat"), fixture("two_level.dat"));
  const auto via_input = testsupport::run_process(
      "/bin/sh", "", dir.path(), 20,
      {"-c", shell_command("-T 20 -o two_level.dat - < two_level.dat")});
  EXPECT_EQ(via_input.status, 2) << via_input.err;
  EXPECT_EQ(read_file(dir / "two_level.dat"), fixture("two_level.dat"));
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

  copy_fixtures(dir, {"two_level.dat"});
  r = run_ltemodel(dir, {"-T", "20", "-o", "nofolder/out.csv", "two_level.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("ltemodel: cannot create"), std::string::npos) << r.err;
  EXPECT_EQ(count_lines(r.err), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "nofolder"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

// Writing into a pipe whose reader has gone (ltemodel ... | head): the
// run ends at the first write that fails, quietly, as a filter ended by
// SIGPIPE does (status 141).
TEST(Program, ClosedPipe) {
  TempDir dir;
  copy_fixtures(dir, {"xy.lamda"});
  const auto r = testsupport::run_process(
      "/bin/sh", "", dir.path(), 20,
      {"-c", "{ " + shell_command("-T 1:20000:1 -N 1e14 --csv xy.lamda; echo $? > status; } | head -1")});
  EXPECT_EQ(r.out, "tex,n_cm2,upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w,tau,tr_k,w_kkms,flux_cgs\n");
  EXPECT_EQ(read_file(dir / "status"), "141\n");
  // Warnings about the level sum may come first; nothing else is said.
  for (const std::string& line : ltemodel_test::lines_of(r.err))
    EXPECT_EQ(line.rfind("ltemodel: warning: ", 0), 0u) << line;
}

}  // namespace
