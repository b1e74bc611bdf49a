// Choosing and ordering lines: --line (a label as printed, UPPER-LOWER
// level numbers, the label without its blanks), --fmin and --fmax, and
// --sort w|tau|freq.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ltemodel_test_support.hpp"

namespace {

using ltemodel_test::Csv;
using ltemodel_test::parse_csv;
using ltemodel_test::run_ltemodel;
using testsupport::TempDir;
using testsupport::write_file;

// The "upper-lower" level pairs of the rows, in order.
std::vector<std::string> pairs(const Csv& csv) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < csv.rows.size(); ++i)
    out.push_back(csv.rows[i][csv.column("upper")] + "-" + csv.rows[i][csv.column("lower")]);
  return out;
}

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    // CO up to J = 7 (LAMDA layout): labels "1 - 0" .. "7 - 6" on the
    // level pairs 2-1 .. 8-7.
    write_file(dir_ / "co.lamda", testsupport::read_file(ltemodel_test::examples / "co.lamda"));
    ltemodel_test::make_co(dir_);  // rotlad's labels: "J = 1 - J = 0"
    // Lines out of frequency order: 30, 10 and 20 K apart.
    write_file(dir_ / "three.dat",
               " three levels\n 3\n labels\n a\n b\n c\n levels\n 1 0 1\n 2 10 3\n 3 30 5\n"
               " transitions\n 3 1 1e-6\n 2 1 1e-5\n 3 2 1e-4\n");
  }
  Csv run(std::vector<std::string> args) {
    const auto r = run_ltemodel(dir_, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return parse_csv(r.out);
  }
  TempDir dir_;
};

TEST_F(Selection, LinesByLabelOrLevelNumbers) {
  const struct {
    const char* file;
    std::vector<std::string> selects;
    std::vector<std::string> expected;
  } cases[] = {
      // The label exactly as printed comes first: "2 - 1" is J = 2 - 1.
      {"co.lamda", {"2 - 1"}, {"3-2"}},
      // Else level numbers: 2-1 is the line between levels 2 and 1.
      {"co.lamda", {"3-2"}, {"3-2"}},
      {"co.lamda", {"2-1"}, {"2-1"}},
      {"co.lamda", {" 8 - 7 "}, {"8-7"}},
      // Else the label with blanks ignored.
      {"co.dat", {"J=2-J=1"}, {"3-2"}},
      {"co.dat", {"J = 2 - J = 1"}, {"3-2"}},
      // Repeated: every line named, in the file's order.
      {"co.lamda", {"7 - 6", "1 - 0", "4-3"}, {"2-1", "4-3", "8-7"}},
      {"co.lamda", {"2-1", "1 - 0"}, {"2-1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-T", "20", "--csv", c.file};
    for (const std::string& s : c.selects) args.insert(args.end(), {"--line", s});
    EXPECT_EQ(pairs(run(args)), c.expected) << c.selects.front();
  }
}

TEST_F(Selection, Band) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> expected;
  } cases[] = {
      // Both ends are in the band, to the last digit of the file's frequency.
      {{"--fmin", "230.5380024", "--fmax", "461.0407793"}, {"3-2", "4-3", "5-4"}},
      {{"--fmin", "230.5380025", "--fmax", "461.0407792"}, {"4-3"}},
      {{"--fmax", "200"}, {"2-1"}},
      {{"--fmin", "700"}, {"8-7"}},
      {{"--fmin", "0"}, {"2-1", "3-2", "4-3", "5-4", "6-5", "7-6", "8-7"}},
      // With --line: the lines named that lie in the band.
      {{"--fmin", "300", "--line", "1 - 0", "--line", "3 - 2", "--line", "5 - 4"}, {"4-3", "6-5"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-T", "20", "--csv", "co.lamda"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(pairs(run(args)), c.expected) << c.args.front() << " " << c.args.at(1);
  }
}

// A selection that leaves nothing is a usage error that says what was
// asked.
TEST_F(Selection, NothingChosenIsAUsageError) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--line", "9 - 8"}, "ltemodel: --line \"9 - 8\" matches no line of the file. Try 'ltemodel --help'.\n"},
      {{"--line", "1 - 0", "--line", "J=1"}, "ltemodel: --line \"J=1\" matches no line of the file. Try 'ltemodel --help'.\n"},
      {{"--fmin", "1000"}, "ltemodel: no line of the file lies in the chosen band. Try 'ltemodel --help'.\n"},
      {{"--fmin", "116", "--fmax", "200"}, "ltemodel: no line of the file lies in the chosen band. Try 'ltemodel --help'.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-T", "20", "co.lamda"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run_ltemodel(dir_, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// --sort w and --sort tau: descending, within each temperature and
// column density; --sort freq: ascending; ties keep the file's order.
TEST_F(Selection, Sort) {
  for (const char* key : {"w", "tau"}) {
    const Csv csv = run({"-T", "10,40", "-N", "1e15,1e17", "--csv", "--sort", key, "co.lamda"});
    ASSERT_EQ(csv.rows.size(), 28u);
    const std::string column = std::string(key) == "w" ? "w_kkms" : "tau";
    for (std::size_t block = 0; block < 4; ++block) {
      std::vector<std::string> seen;
      for (std::size_t i = block * 7; i < block * 7 + 7; ++i) {
        seen.push_back(csv.rows[i][csv.column("upper")]);
        if (i > block * 7) {
          EXPECT_GE(csv.number(i - 1, column), csv.number(i, column)) << key << " row " << i;
        }
        EXPECT_EQ(csv.rows[i][0], csv.rows[block * 7][0]);
        EXPECT_EQ(csv.rows[i][1], csv.rows[block * 7][1]);
      }
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(seen, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8"}));
    }
  }
  // The brightest line of CO at 20 K and 1e16 cm-2 is 2 - 1.
  EXPECT_EQ(pairs(run({"-T", "20", "-N", "1e16", "--csv", "--sort", "w", "co.lamda"})).front(), "3-2");
  EXPECT_EQ(pairs(run({"-T", "20", "--csv", "--sort", "freq", "three.dat"})),
            (std::vector<std::string>{"2-1", "3-2", "3-1"}));
  EXPECT_EQ(pairs(run({"-T", "20", "--csv", "three.dat"})),
            (std::vector<std::string>{"3-1", "2-1", "3-2"}));
  // Without a line against the background every W is 0: the file's order.
  EXPECT_EQ(pairs(run({"-T", "20", "-N", "1e14", "--tbg", "20", "--csv", "--sort", "w", "three.dat"})),
            (std::vector<std::string>{"3-1", "2-1", "3-2"}));
  // The readable table is sorted the same way.
  const auto table = run_ltemodel(dir_, {"-T", "20", "--sort", "freq", "three.dat"});
  const auto rows = ltemodel_test::lines_of(table.out);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[rows.size() - 3].substr(0, 5), "b - a");
  EXPECT_EQ(rows[rows.size() - 2].substr(0, 5), "c - b");
  EXPECT_EQ(rows[rows.size() - 1].substr(0, 5), "c - a");
}

}  // namespace
