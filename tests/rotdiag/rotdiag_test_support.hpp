// Shared by rotdiag's tests: carbon monoxide from the examples, measured
// lines made with the line model, and relative closeness.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "lte/line.hpp"
#include "lte/partition.hpp"
#include "molfile/load_model.hpp"
#include "rotdiag/problem.hpp"
#include "support/process.hpp"

namespace rotdiag_test {

inline const std::filesystem::path fixtures = ROTDIAG_FIXTURES;
inline const std::filesystem::path examples = ROTLINES_EXAMPLES;

// |a - b| within `rel` of |b|.
inline ::testing::AssertionResult close(double a, double b, double rel) {
  if (a == b || std::fabs(a - b) <= rel * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b << " by "
                                       << std::fabs(a - b) / std::fabs(b) << " (relative)";
}

inline std::string shortest(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// examples/co.lamda: CO J = 0 .. 7, seven lines.
inline molfile::Model co_model() {
  molfile::Model m;
  const molfile::LoadResult r =
      molfile::load_model((examples / "co.lamda").string(), molfile::Format::detect, {}, m);
  EXPECT_EQ(r.status, molfile::LoadStatus::loaded) << r.message;
  return m;
}

// A model with its partition function, and every one of its lines
// "measured" as the line model gives it at (column, tex), with a relative
// sigma of `relative_sigma` (0: none given).
struct Measured {
  molfile::Model model;
  lte::Partition partition;
  rotdiag::Problem problem;

  Measured(molfile::Model m, double column, double tex, double width_kms, double background_k,
           double relative_sigma)
      : model(std::move(m)), partition(model) {
    problem.model = &model;
    problem.partition = &partition;
    problem.background_k = background_k;
    problem.width_kms = width_kms;
    problem.with_sigma = relative_sigma > 0.0;
    const lte::PartitionValue q = partition.at(tex);
    for (std::size_t i = 0; i < model.lines.size(); ++i) {
      const double w =
          lte::line_at(model.lines[i], q, tex, column, {width_kms, background_k}).w_kkms;
      problem.lines.push_back({i, w, relative_sigma * w, static_cast<int>(i) + 2, {}});
    }
  }
  Measured(const Measured&) = delete;
  Measured& operator=(const Measured&) = delete;
};

// The measured file of `m`: label, w_kkms and (when the problem has
// them) sigma_kkms, each number in shortest round-trip form.
inline std::string measured_csv(const Measured& m) {
  std::string text = m.problem.with_sigma ? "label,w_kkms,sigma_kkms\n" : "label,w_kkms\n";
  for (const rotdiag::Measurement& line : m.problem.lines) {
    text += m.model.lines[line.line].label;
    text += ',';
    text += shortest(line.w_kkms);
    if (m.problem.with_sigma) {
      text += ',';
      text += shortest(line.sigma_kkms);
    }
    text += '\n';
  }
  return text;
}

inline testsupport::ProcessResult run_rotdiag(const testsupport::TempDir& dir,
                                              const std::vector<std::string>& args,
                                              const std::string& input = "") {
  return testsupport::run_process(ROTDIAG_PATH, input, dir.path(), 60, args);
}

inline std::size_t count_lines(const std::string& s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

}  // namespace rotdiag_test
