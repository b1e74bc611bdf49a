// Shared by ltespec's tests: runs of the built program, the example
// files, the CSV it writes, and tools looked for along PATH.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace ltespec_test {

inline const std::filesystem::path examples = ROTLINES_EXAMPLES;

inline testsupport::ProcessResult run_ltespec(const testsupport::TempDir& dir,
                                              const std::vector<std::string>& args,
                                              const std::string& input = "") {
  return testsupport::run_process(LTESPEC_PATH, input, dir.path(), 60, args);
}

// Copies example files into `dir`.
inline void copy_examples(const testsupport::TempDir& dir, const std::vector<std::string>& names) {
  for (const std::string& n : names)
    testsupport::write_file(dir / n, testsupport::read_file(examples / n));
}

// The CSV ltespec writes: a header, then rows of numbers.
struct Spectrum {
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;

  std::size_t column(const std::string& name) const {
    for (std::size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }
  // Row i's value in column `name`.
  double at(std::size_t i, const std::string& name) const { return rows.at(i).at(column(name)); }
  // Row i's k-th opacity column (tau_NAME, in the order written).
  double tau(std::size_t i, std::size_t k = 0) const {
    for (std::size_t c = 0; c < header.size(); ++c)
      if (header[c].rfind("tau_", 0) == 0 && k-- == 0) return rows.at(i).at(c);
    ADD_FAILURE() << "no opacity column " << k;
    return 0;
  }
  std::vector<double> values(const std::string& name) const {
    const std::size_t c = column(name);
    std::vector<double> v;
    for (const auto& r : rows) v.push_back(r.at(c));
    return v;
  }
};

inline Spectrum parse_spectrum(const std::string& text) {
  Spectrum s;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == ',')
        fields.emplace_back();
      else
        fields.back() += c;
    }
    if (first) {
      s.header = fields;
      first = false;
      continue;
    }
    std::vector<double> row;
    for (const std::string& f : fields) row.push_back(std::strtod(f.c_str(), nullptr));
    s.rows.push_back(row);
  }
  return s;
}

// |a - b| within `rel` of |b|.
inline ::testing::AssertionResult close(double a, double b, double rel) {
  if (a == b || std::fabs(a - b) <= rel * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b << " by "
                                       << std::fabs(a - b) / std::fabs(b) << " (relative)";
}

// A program along PATH; empty when it is not installed.
inline std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (!dirs.substr(start, end - start).empty() && access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
    start = end + 1;
  }
  return "";
}

}  // namespace ltespec_test
