// Shared by the tests of the line physics.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace lte_test {

// |a - b| within `rel` of |b|.
inline ::testing::AssertionResult close(double a, double b, double rel) {
  if (a == b || std::fabs(a - b) <= rel * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b << " by "
                                       << std::fabs(a - b) / std::fabs(b) << " (relative)";
}

}  // namespace lte_test
