// Writing reals and integers as list-directed text, and reading them back.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "recio/number_scan.hpp"
#include "recio/real_text.hpp"

namespace {

// The string ends where real_text reports the end of its text, so the buffer needs no terminating
// null.
std::string text_of(double v) {
  char buf[recio::max_number_text];
  return std::string(buf, recio::real_text(buf, v));
}

// A separate overload keeps a float from widening to double, which would write 0.1f with the extra
// digits of its double value.
std::string text_of(float v) {
  char buf[recio::max_number_text];
  return std::string(buf, recio::real_text(buf, v));
}

}  // namespace

// The rows pin the switch between forms: 0.001 and 9999999.0 are fixed-point, while 0.000999 and
// 1e7 take an exponent of at least two digits. A digit follows the point in every finite form.
TEST(RealText, Forms) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {20.0, "20.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.5, "1.5"},
      {-273.15, "-273.15"},
      {0.001, "0.001"},
      {0.000999, "9.99E-04"},
      {9999999.0, "9999999.0"},
      {1e7, "1.0E+07"},
      {7.2050092045252367E-08, "7.205009204525237E-08"},
      {1e100, "1.0E+100"},
      {-2.5e-300, "-2.5E-300"},
      {5e-324, "5.0E-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_of(c.value), c.text) << c.text;
  EXPECT_EQ(text_of(0.1f), "0.1");  // a single is written as the single it is
  // 1e-45f is stored as about 1.4e-45, but one digit is enough to identify that single.
  EXPECT_EQ(text_of(1e-45f), "1.0E-45");
}

TEST(RealText, IntegersInTheFewestCharacters) {
  char buf[recio::max_number_text];
  EXPECT_EQ(std::string(buf, recio::integer_text(buf, 0)), "0");
  EXPECT_EQ(std::string(buf, recio::integer_text(buf, -21)), "-21");
  // The smallest int has no positive counterpart, so negating it as an int before taking digits
  // would overflow.
  EXPECT_EQ(std::string(buf, recio::integer_text(buf, std::numeric_limits<int>::min())),
            "-2147483648");
}

// Every finite value written reads back as the identical bits of its type.
TEST(RealText, RoundTripIsExact) {
  std::mt19937_64 rng(20261216);
  // Comparing bits catches a lost sign on zero, which == would miss. A failed ASSERT leaves only
  // the lambda, so the loops below carry on.
  auto check_double = [](double v) {
    const std::string t = text_of(v);
    double back = 0;
    ASSERT_EQ(recio::parse_real(t, back), recio::ScanError::none) << t;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << t;
    ASSERT_TRUE(t.find('.') != std::string::npos) << t;
  };
  auto check_float = [](float v) {
    const std::string t = text_of(v);
    float back = 0;
    ASSERT_EQ(recio::parse_real(t, back), recio::ScanError::none) << t;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << t;
  };
  for (int i = 0; i < 200000; ++i) {
    // Random bits reach all exponents, subnormals included. Infinities and NaN are skipped because
    // parse_real does not read their texts.
    const double d = std::bit_cast<double>(rng());
    if (std::isfinite(d)) check_double(d);
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (std::isfinite(f)) check_float(f);
    // Values of ordinary size too, where fixed-point form is used.
    std::uniform_real_distribution<double> mid(-8, 8);
    // Powers from 1e-8 to 1e8 fall on both sides of the two switches of form, where random bits
    // seldom land.
    check_double(std::pow(10.0, mid(rng)));
    check_float(static_cast<float>(std::pow(10.0, mid(rng))));
  }
  // Besides the extremes of the type, these are the doubles right at the switches, such as the
  // last one below 1e7.
  for (double d : {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                   std::nextafter(1e7, 0.0), 1e-3, std::nextafter(1e-3, 0.0)})
    check_double(d);
  for (float f : {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                  std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()})
    check_float(f);
}
