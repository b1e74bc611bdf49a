// Values with their uncertainties as the answer line writes them.
#include "cmdline/uncertain_number.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using cmdline::Powers;

TEST(UncertainNumber, DigitsFollowTheUncertainty) {
  struct Case {
    double value, sigma;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {27.34, 1.23, "27.3 ± 1.2"},      // leading 1: two digits
      {25.0, 0.31, "25.0 ± 0.3"},       // leading 3: one digit
      {25.0, 0.286, "25.00 ± 0.29"},    // leading 2: two digits
      {25.0, 0.296, "25.0 ± 0.3"},      // reads as 0.30: one digit
      {25.0, 0.2, "25.00 ± 0.20"},      // trailing zero kept
      {1234.5, 56.0, "1230 ± 60"},      // rounded to tens
      {98765.0, 1500.0, "98800 ± 1500"},
      {0.001234, 0.00046, "0.0012 ± 0.0005"},
      {-3.14159, 0.0123, "-3.142 ± 0.012"},
      {-0.01, 0.3, "-0.01 ± 0.30"},     // below its sigma: its own first digit, never 0
      {4.0, 40.0, "4 ± 40"},
      {25.0, 0.0, "25.0000 ± 0"},
      {25.0, nan, "25.0000 ± ?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cmdline::with_uncertainty(c.value, c.sigma), c.text) << c.value << " " << c.sigma;
}

TEST(UncertainNumber, ScaledByThePowerOfTenOfTheValue) {
  EXPECT_EQ(cmdline::scaled_with_uncertainty(4.1e15, 0.3e15, Powers::unicode),
            "(4.1 ± 0.3) × 10¹⁵");
  EXPECT_EQ(cmdline::scaled_with_uncertainty(1.0e16, 2.34e14, Powers::unicode),
            "(1.000 ± 0.023) × 10¹⁶");
  EXPECT_EQ(cmdline::scaled_with_uncertainty(3e-5, 1e-6, Powers::unicode),
            "(3.00 ± 0.10) × 10⁻⁵");
  EXPECT_EQ(cmdline::scaled_with_uncertainty(4.1e15, 0.3e15, Powers::markup),
            "(4.1 ± 0.3) × 10^{15}");
  EXPECT_EQ(cmdline::scaled_with_uncertainty(2.5, 0.5, Powers::unicode), "2.5 ± 0.5");
  // A value just below a power of ten that rounds up to it.
  EXPECT_EQ(cmdline::scaled_with_uncertainty(9.99997e9, 2.5e8, Powers::unicode),
            "(1.000 ± 0.025) × 10¹⁰");
  EXPECT_EQ(cmdline::scaled_with_uncertainty(9.97, 0.5, Powers::unicode), "(1.00 ± 0.05) × 10¹");
  // A value below its uncertainty is never shown as 0.
  EXPECT_EQ(cmdline::scaled_with_uncertainty(4.0e16, 4.0e17, Powers::unicode),
            "(4 ± 40) × 10¹⁶");
  EXPECT_EQ(cmdline::power_of_ten(-12, Powers::unicode), "10⁻¹²");
}

TEST(UncertainNumber, TwoDigits) {
  EXPECT_EQ(cmdline::two_digits(0.8), "0.8");
  EXPECT_EQ(cmdline::two_digits(0.834), "0.83");
  EXPECT_EQ(cmdline::two_digits(1234.0), "1200");
  EXPECT_EQ(cmdline::two_digits(3.4e-5), "3.4e-05");
  EXPECT_EQ(cmdline::two_digits(0.0), "0");
  EXPECT_EQ(cmdline::two_digits(std::numeric_limits<double>::quiet_NaN()), "n/a");
}

}  // namespace
