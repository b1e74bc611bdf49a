// The report's correlation matrix: a correlation that rounds to zero is
// written "0.000", never "-0.000".
#include "ltefit/text_output.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextReport, NoNegativeZeroInTheCorrelations) {
  ltefit::FreeSet free;
  for (const char* name : {"tex_k(a)", "vlsr_kms(a)"}) {
    fit::BoundedParameter p;
    p.name = name;
    p.unit = "K";
    p.min = 1;
    p.max = 100;
    free.parameters.push_back(p);
  }
  fit::FitOutcome f;
  f.values = {10, 20};
  f.sigma = {1, 1};
  f.bounds = {fit::BoundHit::none, fit::BoundHit::none};
  f.unconstrained = {false, false};
  f.correlation.resize(2, 2);
  // At three decimals -2e-4 rounds to zero but keeps its sign in plain printf formatting, giving
  // "-0.000".
  f.correlation << 1.0, -2e-4, -2e-4, 1.0;
  // With both sigmas 1, the covariance equals the correlation.
  f.covariance = f.correlation;
  f.dof = 10;
  f.chi2 = 10;
  f.converged = true;
  ltefit::Report r;
  // The report holds pointers, so free and f must outlive it.
  r.free = &free;
  r.fit = &f;
  const std::vector<std::string> lines = ltefit::text_report(r);
  bool seen = false;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("-0.000"), std::string::npos) << line;
    if (line.find("vlsr_kms(a)") == 2) {
      seen = true;
      // The leading space keeps "-0.000" or "10.000" from matching.
      EXPECT_NE(line.find(" 0.000"), std::string::npos) << line;
    }
  }
  // Without this, a report lacking the row would pass unnoticed.
  EXPECT_TRUE(seen);
}

}  // namespace
