// Shared by ltemodel's tests: fixtures, runs of the built programs, and
// the CSV they write.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace ltemodel_test {

inline const std::filesystem::path fixtures = LTEMODEL_FIXTURES;
// The line physics' fixtures (tests/lte), used here too.
inline const std::filesystem::path lte_fixtures = LTE_FIXTURES;
inline const std::filesystem::path examples = ROTLINES_EXAMPLES;

// The fixture `name` of tests/ltemodel, or else of tests/lte.
inline std::string fixture(const std::string& name) {
  if (std::filesystem::exists(fixtures / name)) return testsupport::read_file(fixtures / name);
  return testsupport::read_file(lte_fixtures / name);
}

// Copies fixtures into `dir` under their own names.
inline void copy_fixtures(const testsupport::TempDir& dir, std::initializer_list<const char*> names) {
  for (const char* name : names) testsupport::write_file(dir / name, fixture(name));
}

inline testsupport::ProcessResult run_ltemodel(const testsupport::TempDir& dir,
                                               const std::vector<std::string>& args,
                                               const std::string& input = "") {
  return testsupport::run_process(LTEMODEL_PATH, input, dir.path(), 20, args);
}

// Writes rotlad's carbon monoxide file (examples/co.const, J = 0 .. 20)
// as `name` in `dir`.
inline void make_co(const testsupport::TempDir& dir, const std::string& name = "co.dat") {
  testsupport::write_file(dir / "co.const", testsupport::read_file(examples / "co.const"));
  const auto r = testsupport::run_process(ROTLAD_PATH, "co.const\n" + name + "\n", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
}

// A CSV table with a header row.
struct Csv {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  std::size_t column(const std::string& name) const {
    for (std::size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
  double number(std::size_t row, const std::string& name) const {
    return std::stod(rows.at(row).at(column(name)));
  }
};

// The fields of one CSV row; a field in double quotes may hold commas,
// and "" stands for one quote in it.
inline std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

inline Csv parse_csv(const std::string& text) {
  Csv csv;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {
      csv.header = csv_fields(line);
      first = false;
    } else {
      csv.rows.push_back(csv_fields(line));
    }
  }
  return csv;
}

// The lines of `text`, without their line feeds.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// |a - b| within `rel` of |b|.
inline ::testing::AssertionResult close(double a, double b, double rel) {
  if (a == b || std::fabs(a - b) <= rel * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b << " by "
                                       << std::fabs(a - b) / std::fabs(b) << " (relative)";
}

}  // namespace ltemodel_test
