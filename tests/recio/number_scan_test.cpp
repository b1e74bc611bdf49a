// Converting single values from their text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "recio/number_scan.hpp"

using recio::parse_int;
using recio::parse_real;
using recio::ScanError;

// Feeds each text to parse_int and checks the error and the target together. A sign must be
// followed by digits and nothing else, so "5.0" and "1e3" are syntax errors even though their
// values are whole. Well-formed digits that don't fit an int are out_of_range instead, however
// many there are.
TEST(ParseInt, ReadsOptionallySignedDigits) {
  struct Case {
    const char* text;
    ScanError error;
    int value;
  };
  const Case cases[] = {
      {"0", ScanError::none, 0},
      {"21", ScanError::none, 21},
      {"+7", ScanError::none, 7},
      {"-50", ScanError::none, -50},
      {"007", ScanError::none, 7},
      {"2147483647", ScanError::none, 2147483647},
      {"-2147483648", ScanError::none, std::numeric_limits<int>::min()},
      {"2147483648", ScanError::out_of_range, 0},
      {"-99999999999999999999", ScanError::out_of_range, 0},
      {"", ScanError::syntax, 0},
      {"+", ScanError::syntax, 0},
      {"-", ScanError::syntax, 0},
      {"+-5", ScanError::syntax, 0},
      {"--5", ScanError::syntax, 0},
      {"5.0", ScanError::syntax, 0},
      {"1e3", ScanError::syntax, 0},
      {"12a", ScanError::syntax, 0},
      {"0x10", ScanError::syntax, 0},
      {" 5", ScanError::syntax, 0},
  };
  for (const Case& c : cases) {
    // The sentinel shows whether a failed parse wrote to its target. For "2147483648" the row's
    // value 0 is ignored and v must still be -12345.
    int v = -12345;
    EXPECT_EQ(parse_int(c.text, v), c.error) << c.text;
    EXPECT_EQ(v, c.error == ScanError::none ? c.value : -12345) << c.text;
  }
}

// Every text is read as double and as float. D and E, in either case, mark the same exponent, and
// digits may be missing on one side of the point but not on both. "0e999" is plain zero: its
// exponent is beyond both types but causes no range error.
TEST(ParseReal, AcceptsTheFreeFormNumberShapes) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"3", 3.0},         {"20", 20.0},      {"20.0", 20.0},     {"2E1", 20.0},
      {"1.5D2", 150.0},   {"1.5d2", 150.0},  {"1.5e+2", 150.0},  {"15000E-2", 150.0},
      {".5", 0.5},        {"5.", 5.0},       {"-.5", -0.5},      {"+5.", 5.0},
      {"-0", -0.0},       {"0e999", 0.0},    {"1.5D-3", 1.5e-3}, {"+.25e1", 2.5},
  };
  for (const Case& c : cases) {
    double d = 0;
    float f = 0;
    ASSERT_EQ(parse_real(c.text, d), ScanError::none) << c.text;
    ASSERT_EQ(parse_real(c.text, f), ScanError::none) << c.text;
    EXPECT_EQ(d, c.value) << c.text;
    // -0.0 == 0.0 holds, so only the sign bit shows that "-0" kept its sign.
    EXPECT_EQ(std::signbit(d), std::signbit(c.value)) << c.text;
    EXPECT_EQ(f, static_cast<float>(c.value)) << c.text;
  }
}

// Several of these, such as "inf", "nan" and "0x1p3", are accepted by strtod, so handing the text
// straight to it would break this test. On a syntax error the target keeps its 42.
TEST(ParseReal, RejectsWhatIsNotANumber) {
  for (const char* text : {"", ".", "-", "+.", "e5", ".e5", "1e", "1e+", "1.5x", "5.x",
                           "1.2.3", "1e5.0", "1,5", "inf", "Infinity", "nan", "NaN", "0x1p3",
                           "1 5", "3*1.0", "/", "1.0Q2", "--1", "+-1", "1E2E3"}) {
    double d = 42;
    float f = 42;
    EXPECT_EQ(parse_real(text, d), ScanError::syntax) << text;
    EXPECT_EQ(parse_real(text, f), ScanError::syntax) << text;
    EXPECT_EQ(d, 42);
    EXPECT_EQ(f, 42);
  }
}

// Range is judged against the target's type: "3.5e38" is above the largest float, about
// 3.4028235e38, yet ordinary for a double. Underflow counts too. "1e-50" would round to zero as a
// float and is refused, while subnormals such as "1e-40" are accepted with their reduced
// precision.
TEST(ParseReal, RangeDependsOnTheType) {
  struct Case {
    const char* text;
    ScanError as_float;
    ScanError as_double;
  };
  const Case cases[] = {
      {"3.4028235e38", ScanError::none, ScanError::none},
      {"3.5e38", ScanError::out_of_range, ScanError::none},
      {"1e39", ScanError::out_of_range, ScanError::none},
      {"1e-40", ScanError::none, ScanError::none},   // a single subnormal
      {"1.4e-45", ScanError::none, ScanError::none},  // the smallest single
      {"1e-50", ScanError::out_of_range, ScanError::none},
      {"1e309", ScanError::out_of_range, ScanError::out_of_range},
      {"4.9e-324", ScanError::out_of_range, ScanError::none},
      {"1e-400", ScanError::out_of_range, ScanError::out_of_range},
      {"-1D400", ScanError::out_of_range, ScanError::out_of_range},
  };
  for (const Case& c : cases) {
    float f = 0;
    double d = 0;
    EXPECT_EQ(parse_real(c.text, f), c.as_float) << c.text;
    EXPECT_EQ(parse_real(c.text, d), c.as_double) << c.text;
  }
}

// Going through double first would round twice.  1.00000005960464477539
// (just above the midpoint of two singles) must round up; 1+2^-24 exactly
// is a tie and rounds to even; this double-rounding case is the classic
// failure of reading as double, then narrowing.
TEST(ParseReal, RoundsOnceStraightToSingle) {
  float f = 0;
  ASSERT_EQ(parse_real("1.000000059604644775390625000000001", f), ScanError::none);
  EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
  ASSERT_EQ(parse_real("1.000000059604644775390625", f), ScanError::none);
  EXPECT_EQ(f, 1.0f);
  // The excess over the tie is 1e-38, far below the spacing of doubles near 1 (about 2.2e-16), so
  // the double drops it. Only a direct conversion to float still sees it and rounds up.
  const char* text = "1.00000005960464477539062500000000000001";
  double d = 0;
  ASSERT_EQ(parse_real(text, d), ScanError::none);
  EXPECT_EQ(static_cast<float>(d), 1.0f);  // the double is the tie itself
  ASSERT_EQ(parse_real(text, f), ScanError::none);
  EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
}

// The limit counts characters, not significant digits: 4000 zeros and "1.5" make 4003 characters
// and still read as 1.5.
TEST(ParseReal, LongTextsAreReadUpToTheLimit) {
  const std::string zeros(4000, '0');
  double d = 0;
  EXPECT_EQ(parse_real(zeros + "1.5", d), ScanError::none);
  EXPECT_EQ(d, 1.5);
  // One character too many gives syntax, not out_of_range, whatever the size of the number.
  EXPECT_EQ(parse_real(std::string(recio::max_value_chars + 1, '1'), d), ScanError::syntax);
  // Past the limit even a short value padded with zeros is not read.
  const std::string padded = std::string(recio::max_value_chars, '0') + "1";
  float f = 0;
  int i = 0;
  EXPECT_EQ(parse_real(padded, d), ScanError::syntax);
  EXPECT_EQ(parse_real(padded, f), ScanError::syntax);
  EXPECT_EQ(recio::parse_int(padded, i), ScanError::syntax);
}
