// Numbers as LAMDA files write them, read by recio's one number function.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "molfile/numbers.hpp"

namespace {

using molfile::NumberError;

// Each text is held to two results at once: the kind of error, and what the output variable holds
// afterwards. The table separates text that is no number (syntax) from a number a double cannot
// hold (out_of_range).
TEST(LamdaNumbers, Reals) {
  struct Case {
    std::string text;
    NumberError error;
    // Read only where error is none; in the other rows the 0 is a filler that is never compared.
    double value;
  };
  // A D exponent reads as an E one, so "1.5D2" is 150. A zero mantissa makes any exponent harmless
  // ("0e-999" is 0), while "1e-999" is a nonzero number lost to underflow and so out_of_range.
  const Case cases[] = {
      {"3", NumberError::none, 3.0},         {"3.", NumberError::none, 3.0},
      {".5", NumberError::none, 0.5},        {"-0.25", NumberError::none, -0.25},
      {"+2", NumberError::none, 2.0},        {"1.5e2", NumberError::none, 150.0},
      {"1.5E2", NumberError::none, 150.0},   {"1.5D2", NumberError::none, 150.0},
      {"1.5d-2", NumberError::none, 0.015},  {"+1.5D+2", NumberError::none, 150.0},
      {"7.203e-08", NumberError::none, 7.203e-08},
      {"0e-999", NumberError::none, 0.0},    {"0.000D0", NumberError::none, 0.0},
      {"1e999", NumberError::out_of_range, 0},   {"-1e999", NumberError::out_of_range, 0},
      {"1e-999", NumberError::out_of_range, 0},  {"0.001e-998", NumberError::out_of_range, 0},
      {"", NumberError::syntax, 0},          {".", NumberError::syntax, 0},
      {"-", NumberError::syntax, 0},         {"e5", NumberError::syntax, 0},
      {"1e", NumberError::syntax, 0},        {"1e+", NumberError::syntax, 0},
      {"1.0.0", NumberError::syntax, 0},     {"inf", NumberError::syntax, 0},
      {"nan", NumberError::syntax, 0},       {"0x1p3", NumberError::syntax, 0},
      {"1,5", NumberError::syntax, 0},       {"1 ", NumberError::syntax, 0},
      {"++1", NumberError::syntax, 0},       {"1.5q2", NumberError::syntax, 0},
  };
  for (const Case& c : cases) {
    // No case has this value, so a parser that writes its output before failing shows up in the
    // second check.
    double v = -123.0;
    EXPECT_EQ(molfile::parse_real(c.text, v), c.error) << c.text;
    EXPECT_EQ(v, c.error == NumberError::none ? c.value : -123.0) << c.text;
  }
}

// What the public function promises beyond the grammar: it neither
// throws nor allocates (so a reader may call it on any text), and a text
// longer than recio::max_value_chars is not a number, whatever it holds.
TEST(LamdaNumbers, Contract) {
  double d = 0;
  int i = 0;
  // noexcept(...) is settled at compile time without making the call, so losing the promise breaks
  // the build.
  static_assert(noexcept(molfile::parse_real(std::string_view(), d)));
  static_assert(noexcept(molfile::parse_int(std::string_view(), i)));
  const std::string longest = std::string(recio::max_value_chars - 3, '0') + "2.5";
  EXPECT_EQ(molfile::parse_real(longest, d), NumberError::none);
  EXPECT_EQ(d, 2.5);
  // The added zero leaves the value at 2.5 and changes only the length, so this refusal comes from
  // the limit alone.
  EXPECT_EQ(molfile::parse_real("0" + longest, d), NumberError::syntax);
  EXPECT_EQ(molfile::parse_int(std::string(recio::max_value_chars, '0'), i), NumberError::none);
  EXPECT_EQ(molfile::parse_int(std::string(recio::max_value_chars + 1, '0'), i), NumberError::syntax);
}

TEST(LamdaNumbers, Integers) {
  struct Case {
    std::string text;
    NumberError error;
    int value;
  };
  // The grammar decides, not the value: "1.0" and "1e2" are whole numbers yet syntax errors here.
  // One step past the largest int turns none into out_of_range.
  const Case cases[] = {
      {"41", NumberError::none, 41},
      {"+7", NumberError::none, 7},
      {"-2147483648", NumberError::none, -2147483647 - 1},
      {"2147483647", NumberError::none, 2147483647},
      {"2147483648", NumberError::out_of_range, 0},
      {"99999999999999999999", NumberError::out_of_range, 0},
      {"1.0", NumberError::syntax, 0},
      {"1e2", NumberError::syntax, 0},
      {"", NumberError::syntax, 0},
      {"-", NumberError::syntax, 0},
      {"12a", NumberError::syntax, 0},
  };
  for (const Case& c : cases) {
    // As with the reals, a value no case expects, to show that a failed parse leaves the output
    // alone.
    int v = -5;
    EXPECT_EQ(molfile::parse_int(c.text, v), c.error) << c.text;
    EXPECT_EQ(v, c.error == NumberError::none ? c.value : -5) << c.text;
  }
}

}  // namespace
