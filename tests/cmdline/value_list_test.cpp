// Lists of values as -T and -N take them (cmdline::add_values): numbers,
// linear ranges START:END:STEP, logarithmic ranges START:END:xFACTOR, and
// the one sentence that says why a list cannot be used.
#include "cmdline/value_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<double> values(const std::string& list, bool positive = true) {
  std::vector<double> out;
  std::string error;
  EXPECT_TRUE(cmdline::add_values(list, out, error, positive)) << list << ": " << error;
  return out;
}

TEST(ValueList, ListsAndRanges) {
  const struct {
    const char* list;
    std::vector<double> expected;
  } cases[] = {
      {"20", {20}},
      {"10,20,50", {10, 20, 50}},
      {"10:50:10", {10, 20, 30, 40, 50}},
      {"10:45:10", {10, 20, 30, 40}},    // the end is not reached
      {"0.1:0.3:0.1", {0.1, 0.2, 0.3}},  // each the double nearest the decimal
      {"0.7:1:0.1", {0.7, 0.8, 0.9, 1.0}},
      {"1e1:3e1:1e1", {10, 20, 30}},
      {"5:5:1", {5}},
      {"2.725,10:30:10,+100", {2.725, 10, 20, 30, 100}},
      // Too many digits for whole decimal units: stepped in double, an
      // end within 1e-9 of a step counted as reached.
      {"1:2:0.3333333333333333", {1, 1 + 0.3333333333333333, 1 + 2 * 0.3333333333333333, 2}},
      // A factor per step; an end reached to within 1e-9 is taken as
      // written.
      {"1e12:1e18:x10", {1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18}},
      {"1:10:x3", {1, 3, 9}},
      {"1:8:X2", {1, 2, 4, 8}},
      {"1e14,1e12:1e13:x10", {1e14, 1e12, 1e13}},
      {"5:5:x2", {5}},
  };
  for (const auto& c : cases) EXPECT_EQ(values(c.list), c.expected) << c.list;
}

TEST(ValueList, TheBenchmarkGrids) {
  const std::vector<double> t = values("2:500:0.5");
  ASSERT_EQ(t.size(), 997u);
  EXPECT_EQ(t.front(), 2.0);
  EXPECT_EQ(t[1], 2.5);
  EXPECT_EQ(t.back(), 500.0);
  // Each value of a logarithmic range is START x FACTOR^k, not a running
  // product: 1e10 x 1.1^200 to the last bits.
  const std::vector<double> n = values("1e10:1e20:x1.1");
  ASSERT_EQ(n.size(), 242u);
  EXPECT_DOUBLE_EQ(n[200], 1e10 * std::pow(1.1, 200));
}

TEST(ValueList, ZeroAllowedOrNot) {
  EXPECT_EQ(values("0,1e16", false), (std::vector<double>{0, 1e16}));
  std::vector<double> out;
  std::string error;
  EXPECT_FALSE(cmdline::add_values("0,1e16", out, error, true));
  EXPECT_EQ(error, "every value must be above 0");
  EXPECT_FALSE(cmdline::add_values("1,-1", out, error, false));
  EXPECT_EQ(error, "every value must be 0 or above");
}

TEST(ValueList, Refused) {
  const struct {
    const char* list;
    const char* error;
  } cases[] = {
      {"", "\"\" is not a number"},
      {"abc", "\"abc\" is not a number"},
      {"20,", "\"\" is not a number"},
      {",20", "\"\" is not a number"},
      {"inf", "\"inf\" is not a number"},
      {"nan", "\"nan\" is not a number"},
      {"0x10", "\"0x10\" is not a number"},
      {"20K", "\"20K\" is not a number"},
      {" 20", "\" 20\" is not a number"},
      {"1e999", "\"1e999\" is not a number"},
      {"0", "every value must be above 0"},
      {"-5:10:5", "every value must be above 0"},
      {"10:300", "\"10:300\" is not a range START:END:STEP"},
      {"10:300:10:2", "\"10:300:10:2\" is not a range START:END:STEP"},
      {"10:300:abc", "\"10:300:abc\" is not a range START:END:STEP"},
      {"300:10:10", "a range must not end below its start"},
      {"10:300:0", "the step of a range must be above 0"},
      {"10:300:-10", "the step of a range must be above 0"},
      {"1:1e9:0.001", "too many values (at most 1000000)"},
      {"1:2:1e-300", "too many values (at most 1000000)"},
      {"1e12:1e18:x1", "the factor of a range must be above 1"},
      {"1e12:1e18:x0.5", "the factor of a range must be above 1"},
      {"0:1e18:x10", "a range with a factor must start above 0"},
      {"1e18:1e12:x10", "a range must not end below its start"},
      {"1e12:1e18:x", "\"1e12:1e18:x\" is not a range START:END:xFACTOR"},
      {"1e12:1e18:xten", "\"1e12:1e18:xten\" is not a range START:END:xFACTOR"},
      {"1:1e300:x1.0000001", "too many values (at most 1000000)"},
  };
  for (const auto& c : cases) {
    std::vector<double> out;
    std::string error;
    EXPECT_FALSE(cmdline::add_values(c.list, out, error, true)) << c.list;
    EXPECT_EQ(error, c.error) << c.list;
  }
}

// The limit counts the values of every list added to the same option.
TEST(ValueList, TheLimitHoldsAcrossLists) {
  std::vector<double> out;
  std::string error;
  ASSERT_TRUE(cmdline::add_values("1:999999:1", out, error, true)) << error;
  EXPECT_TRUE(cmdline::add_values("5", out, error, true)) << error;
  EXPECT_EQ(out.size(), cmdline::max_list_values);
  EXPECT_FALSE(cmdline::add_values("6", out, error, true));
  EXPECT_EQ(error, "too many values (at most 1000000)");
}

}  // namespace
