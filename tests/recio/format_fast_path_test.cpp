// The quick paths of the F and E fields and of the number reader against
// the standard library's conversions, over millions of values: random
// doubles of every magnitude, decimal ties (k + 1/2) / 10^d and their
// neighbours, exact binary ties, negatives, zeros, huge, tiny and
// non-finite values.  Every result must be the same, character for
// character and bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "recio/edit_decimal.hpp"
#include "recio/edit_fields.hpp"
#include "recio/number_scan.hpp"

namespace recio::fmt {
namespace {

// Rounds of random values: each round checks 28 values.
#ifdef NDEBUG
constexpr int rounds = 1 << 16;
#else
constexpr int rounds = 1 << 12;  // unoptimised (sanitizer) builds
#endif

std::string hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

std::string to_chars_text(double v, std::chars_format format, int precision) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, format, precision);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

// The text std::to_chars gives with chars_format::fixed, built from the
// quick rounding.
std::string fixed_text(double v, int digits, std::uint64_t n) {
  const std::string all = std::to_string(n);
  const auto d = static_cast<std::size_t>(digits);
  // At least one digit before the point.
  const std::string padded = all.size() <= d ? std::string(d + 1 - all.size(), '0') + all : all;
  const std::string sign = std::signbit(v) ? "-" : "";
  if (digits == 0) return sign + padded;
  return sign + padded.substr(0, padded.size() - d) + "." + padded.substr(padded.size() - d);
}

// The text std::to_chars gives with chars_format::scientific.
std::string scientific_text(double v, int digits, std::uint64_t n, int exponent) {
  const std::string all = n == 0 ? std::string(static_cast<std::size_t>(digits), '0') : std::to_string(n);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  const std::string sign = std::signbit(v) ? "-" : "";
  if (digits == 1) return sign + all + e;
  return sign + all.substr(0, 1) + "." + all.substr(1) + e;
}

struct Counts {
  long checked = 0;
  long quick = 0;  // settled by a quick path
};

// Checks one value under two F and two E edits, one of each with the
// digit counts of the report, both the digits and the laid-out fields.
void check_value(double v, std::mt19937_64& rng, Counts& counts) {
  static constexpr int fixed_digits[] = {0, 2, 0, 1, 2, 3, 4, 6, 9, 15, 17, 22};
  static constexpr int exponent_digits[] = {4, 5, 1, 2, 4, 5, 8, 12, 15, 16};
  const double magnitude = std::fabs(v);
  char quick[256];
  char full[256];
  for (int k = 0; k < 2; ++k) {
    const int digits = fixed_digits[k == 0 ? rng() % 2 : rng() % std::size(fixed_digits)];
    std::uint64_t n = 0;
    ++counts.checked;
    if (round_fixed(magnitude, digits, n)) {
      ++counts.quick;
      ASSERT_EQ(fixed_text(v, digits, n), to_chars_text(v, std::chars_format::fixed, digits))
          << "F, " << digits << " digits, value " << hex(v);
    }
    const int width = 1 + static_cast<int>(rng() % 40);
    const std::string_view a(quick, static_cast<std::size_t>(put_fixed(quick, v, width, digits) - quick));
    const std::string_view b(full, static_cast<std::size_t>(put_fixed_via_to_chars(full, v, width, digits) - full));
    ASSERT_EQ(a, b) << "F" << width << "." << digits << ", value " << hex(v);
  }
  for (int k = 0; k < 2; ++k) {
    const int digits = exponent_digits[k == 0 ? rng() % 2 : rng() % std::size(exponent_digits)];
    std::uint64_t n = 0;
    int exponent = 0;
    ++counts.checked;
    if (round_exponent(magnitude, digits, n, exponent)) {
      ++counts.quick;
      ASSERT_EQ(scientific_text(v, digits, n, exponent),
                to_chars_text(v, std::chars_format::scientific, digits - 1))
          << "E, " << digits << " digits, value " << hex(v);
    }
    const int width = 1 + static_cast<int>(rng() % 30);
    const std::string_view a(quick, static_cast<std::size_t>(put_exponent(quick, v, width, digits) - quick));
    const std::string_view b(full, static_cast<std::size_t>(put_exponent_via_to_chars(full, v, width, digits) - full));
    ASSERT_EQ(a, b) << "E" << width << "." << digits << ", value " << hex(v);
  }
}

// A value, its negative and its two neighbours.
void check_around(double v, std::mt19937_64& rng, Counts& counts) {
  for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)}) {
    check_value(w, rng, counts);
    check_value(-w, rng, counts);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(FormatQuickPaths, MatchToCharsDigitForDigit) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Counts counts;

  // Special values.
  const double specials[] = {0.0,
                             0.5,
                             1.0,
                             0.125,
                             0.375,
                             2.5,
                             9.5,
                             99.95,
                             999.95,
                             9999.5,
                             0.99995,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             0x1p52,
                             0x1p53,
                             0x1p-80,
                             0x1p-896,
                             0x1p895,
                             0x1p896,
                             1e22,
                             1e23,
                             1e-22,
                             4503599627370495.5,
                             1125899906842623.5};
  for (const double v : specials) {
    check_around(v, rng, counts);
    ASSERT_FALSE(HasFatalFailure());
  }

  for (int i = 0; i < rounds; ++i) {
    // Any bit pattern: every magnitude, subnormals, infinities and NaNs.
    check_value(std::bit_cast<double>(rng()), rng, counts);

    // Magnitudes that tables hold, 1e-30 to 1e20, spread evenly on a log
    // scale.
    check_value((rng() & 1 ? -1 : 1) * std::pow(10.0, -30 + 50 * unit(rng)), rng, counts);

    // Every magnitude the E quick path takes, 2^-896 to 2^896.
    check_value(std::ldexp(1.0 + unit(rng), -896 + static_cast<int>(rng() % 1792)), rng, counts);

    // Decimal ties for F: (k + 1/2) / 10^d, rounded to a double, and its
    // neighbours.
    {
      const int d = static_cast<int>(rng() % 8);
      const double k = static_cast<double>(rng() % 100000000);
      check_around((k + 0.5) / std::pow(10.0, d), rng, counts);
    }

    // Decimal ties for E: (k + 1/2) * 10^t with k of 1 to 15 digits, t
    // anywhere; exact when t >= 0 and the value has few enough bits.
    {
      const int digits = 1 + static_cast<int>(rng() % 15);
      const auto low = static_cast<std::uint64_t>(std::pow(10.0, digits - 1));
      const std::uint64_t k = low + rng() % (9 * low);
      const int t = -300 + static_cast<int>(rng() % 600);
      check_around((static_cast<double>(k) + 0.5) * std::pow(10.0, t), rng, counts);
      const int small_t = static_cast<int>(rng() % 20);
      check_around((static_cast<double>(k) + 0.5) * std::pow(10.0, small_t), rng, counts);
    }

    // Exact binary ties: a few bits over a power of two, such as 0.125 or
    // 2.5 or 1.0000457763671875.
    check_around(std::ldexp(static_cast<double>(rng() % (1u << 20)), -static_cast<int>(rng() % 40)),
                 rng, counts);

    // Integers, as F4.0 shows a degeneracy.
    check_value(static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000), rng,
                counts);
    ASSERT_FALSE(HasFatalFailure());
  }
  // Most values should have been settled without std::to_chars.
  EXPECT_GT(counts.quick, counts.checked / 2);
  std::printf("checked %ld roundings, %ld settled by a quick path\n", counts.checked, counts.quick);
}

// ---------------------------------------------------------------------------
// Reading numbers: the reader against std::from_chars.

// A random real number text: sign, digits, point, exponent (E or D, either
// case), in the forms the reader takes.
std::string random_real_text(std::mt19937_64& rng) {
  std::string s;
  const auto pick = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
  if (pick(3) == 0) s += pick(2) ? '-' : '+';
  const unsigned whole = pick(5) == 0 ? 0 : 1 + pick(20);
  const unsigned fraction = pick(4) == 0 ? 0 : 1 + pick(20);
  const bool zeros = pick(4) == 0;  // leading or trailing zeros
  for (unsigned i = 0; i < whole; ++i) s += static_cast<char>('0' + (zeros && i < 3 ? 0 : pick(10)));
  if (fraction > 0 || whole == 0 || pick(2)) s += '.';
  for (unsigned i = 0; i < fraction || (whole == 0 && i == 0); ++i)
    s += static_cast<char>('0' + (zeros && i + 3 >= fraction ? 0 : pick(10)));
  if (pick(2)) {
    s += "EeDd"[pick(4)];
    if (pick(2)) s += pick(2) ? '-' : '+';
    s += std::to_string(pick(4) == 0 ? pick(400) : pick(40));
  }
  return s;
}

// What std::from_chars makes of a text the reader takes: no leading plus,
// an exponent letter E.
template <typename T>
std::errc reference_value(std::string s, T& value) {
  if (s.front() == '+') s.erase(0, 1);
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'e';
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  EXPECT_EQ(r.ptr, s.data() + s.size()) << s;
  return r.ec;
}

template <typename T>
void check_real(const std::string& s) {
  T expected{};
  const std::errc ec = reference_value(s, expected);
  T got{};
  const ScanError e = parse_real(s, got);
  if (ec == std::errc::result_out_of_range) {
    ASSERT_EQ(e, ScanError::out_of_range) << s;
    return;
  }
  ASSERT_EQ(ec, std::errc{}) << s;
  ASSERT_EQ(e, ScanError::none) << s;
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  ASSERT_EQ(std::bit_cast<Bits>(got), std::bit_cast<Bits>(expected)) << s;
}

TEST(ReadQuickPaths, MatchFromCharsBitForBit) {
  std::mt19937_64 rng(7);
  // Texts of values halfway between two singles, which a double holds
  // exactly, and of their neighbours: where reading through a double could
  // round twice.
  for (int i = 0; i < rounds / 2; ++i) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(0x0d000000 + rng() % 0x65000000));
    const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, HUGE_VALF))) / 2;
    char buf[64];
    for (const double v : {mid, std::nextafter(mid, 0.0), std::nextafter(mid, HUGE_VAL)}) {
      for (int precision : {9, 12, 15, 16, 17}) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
        const std::string s(buf, r.ptr);
        check_real<float>(s);
        check_real<double>(s);
      }
    }
    for (int k = 0; k < 4; ++k) {
      const std::string s = random_real_text(rng);
      check_real<float>(s);
      check_real<double>(s);
    }
    ASSERT_FALSE(HasFatalFailure());
  }
}

TEST(ReadQuickPaths, IntegersMatchFromChars) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < rounds; ++i) {
    std::string s;
    if (rng() % 3 == 0) s += rng() % 2 ? '-' : '+';
    const unsigned digits = 1 + static_cast<unsigned>(rng() % 12);
    for (unsigned k = 0; k < digits; ++k) s += static_cast<char>('0' + rng() % 10);
    const std::string ref = s.front() == '+' ? s.substr(1) : s;
    int expected = 0;
    const auto r = std::from_chars(ref.data(), ref.data() + ref.size(), expected);
    int got = 0;
    const ScanError e = parse_int(s, got);
    if (r.ec == std::errc::result_out_of_range) {
      ASSERT_EQ(e, ScanError::out_of_range) << s;
    } else {
      ASSERT_EQ(e, ScanError::none) << s;
      ASSERT_EQ(got, expected) << s;
    }
  }
}

}  // namespace
}  // namespace recio::fmt
