// The decimal digits of F and E fields, worked out quickly in the common
// cases.
//
// Both functions give exactly the digits of std::to_chars with a precision
// (the binary value rounded once, an exact tie to the even digit); where
// they cannot settle that cheaply they return false and the caller uses
// std::to_chars.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace recio::fmt {

// F fields with at most this many digits after the point can be quick.
inline constexpr int max_quick_fixed_digits = 22;
// E fields with at most this many digits in the fraction can be quick.
inline constexpr int max_quick_exponent_digits = 15;

// Sets `n` to `magnitude` * 10^digits rounded to the nearest integer (a tie
// to the even one).  `magnitude` is not negative.  Returns false, leaving
// `n` alone, when `digits` exceeds max_quick_fixed_digits, when the scaled
// value reaches 2^52, or when `magnitude` is not finite.
bool round_fixed(double magnitude, int digits, std::uint64_t& n) noexcept;

// Rounds `magnitude` (not negative) to `digits` significant digits: sets
// `n` to the digits as an integer, 10^(digits-1) <= n < 10^digits, and
// `exponent` so that the rounded value is n * 10^(exponent - digits + 1);
// zero gives n = 0 and exponent 0.  Returns false, leaving both alone, for
// values it does not take (subnormal, beyond about 1e+-270, more than
// max_quick_exponent_digits digits, not finite) and for the rare values
// too close to a tie between two results to be told apart quickly.
bool round_exponent(double magnitude, int digits, std::uint64_t& n, int& exponent) noexcept;

// 10^0 .. 10^19.
inline constexpr std::uint64_t pow10_u64[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL};

// "00" "01" .. "99".
inline constexpr char digit_pairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the last `count` decimal digits of `n` (with leading zeros) so
// that they end at `end`; returns where they start.  `n` is left with the
// digits before them.
inline char* put_digits_before(char* end, std::uint64_t& n, int count) noexcept {
  for (; count >= 2 && n > 0xffffffffu; count -= 2) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n > 0xffffffffu) {  // at most one digit left to write
    if (count > 0) {
      *--end = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    return end;
  }
  // The rest (usually all) in narrower arithmetic.
  auto m = static_cast<std::uint32_t>(n);
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * (m % 100), 2);
    m /= 100;
  }
  if (count > 0) {
    *--end = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  n = m;
  return end;
}

// The number of decimal digits of n; 0 for 0.
inline int decimal_length(std::uint64_t n) noexcept {
  const int t = (static_cast<int>(std::bit_width(n | 1)) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
  return t + (n >= pow10_u64[t] ? 1 : 0);
}

// n blanks at `out`, by fixed-size stores where n is small.
inline void put_blank_run(char* out, std::size_t n) noexcept {
  constexpr const char* blanks = "        ";
  if (n >= 8) {
    if (n <= 16) {
      std::memcpy(out, blanks, 8);
      std::memcpy(out + n - 8, blanks, 8);
    } else {
      std::memset(out, ' ', n);
    }
    return;
  }
  if (n & 4) {
    std::memcpy(out, blanks, 4);
    out += 4;
  }
  if (n & 2) {
    std::memcpy(out, blanks, 2);
    out += 2;
  }
  if (n & 1) *out = ' ';
}

}  // namespace recio::fmt
