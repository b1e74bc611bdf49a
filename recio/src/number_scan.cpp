#include "recio/number_scan.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <type_traits>

#include "recio/decimal.hpp"

namespace recio {

namespace {

// Checks the real-number grammar.  On success `exp_letter` is the offset
// of the exponent letter, or npos when there is none.
bool real_syntax(std::string_view s, std::size_t& exp_letter) noexcept {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && is_digit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  exp_letter = std::string_view::npos;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    exp_letter = i++;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < n && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == n;
}

// The full conversion: any real number, with its range checked.
template <typename T>
ScanError parse_real_full(std::string_view s, T& out) noexcept {
  if (s.size() > max_value_chars) return ScanError::syntax;
  std::size_t exp_letter = 0;
  if (!real_syntax(s, exp_letter)) return ScanError::syntax;
  // std::from_chars takes neither a leading plus nor a D exponent.
  if (s.front() == '+') s.remove_prefix(1), exp_letter -= (exp_letter != std::string_view::npos);
  const char* first = s.data();
  char copy[max_value_chars];
  if (exp_letter != std::string_view::npos && (s[exp_letter] == 'D' || s[exp_letter] == 'd')) {
    s.copy(copy, s.size());
    copy[exp_letter] = 'e';
    first = copy;
  }
  T value{};
  const auto [ptr, ec] = std::from_chars(first, first + s.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return ScanError::out_of_range;
  if (ec != std::errc() || ptr != first + s.size()) return ScanError::syntax;
  out = value;
  return ScanError::none;
}

// Reads the real number `s` in the common case where it is M * 10^k with
// M an integer below 2^53 (its digits, leading zeros aside, at most 19) and
// |k| <= 22.  Both M and 10^|k| are then exact doubles, so one
// multiplication or division gives the correctly rounded double of the
// magnitude.  Returns false, for the full conversion to take over, when
// the text is not of that kind, or not a real number at all.
bool quick_real(std::string_view s, bool& negative, double& magnitude) noexcept {
  const char* p = s.data();
  const char* const end = p + s.size();
  negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t m = 0;
  int taken = 0;  // digits in m
  int scale = 0;  // the value is m * 10^scale
  bool any_digit = false;
  const auto take = [&](char c) noexcept {
    any_digit = true;
    if (m == 0 && c == '0') return true;
    if (++taken > 19) return false;
    m = m * 10 + static_cast<unsigned>(c - '0');
    return true;
  };
  for (; p != end && is_digit(*p); ++p)
    if (!take(*p)) return false;
  if (p != end && *p == '.') {
    for (++p; p != end && is_digit(*p); ++p) {
      if (!take(*p)) return false;
      --scale;
    }
  }
  if (!any_digit) return false;
  if (p != end) {
    if (*p != 'E' && *p != 'e' && *p != 'D' && *p != 'd') return false;
    ++p;
    bool exp_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exp_negative = *p++ == '-';
    if (p == end) return false;
    int e = 0;
    for (; p != end && is_digit(*p); ++p)
      if (e < 10000) e = e * 10 + (*p - '0');
    if (p != end) return false;
    scale += exp_negative ? -e : e;
  }
  if (m == 0) {
    magnitude = 0.0;
    return true;
  }
  if (m > (std::uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
  const auto dm = static_cast<double>(m);
  magnitude = scale >= 0 ? dm * exact_pow10[scale] : dm / exact_pow10[-scale];
  return true;
}

// Whether a double in the normal range of singles lies exactly halfway
// between two singles: its 29 bits below single precision are 1000...0.
bool is_single_midpoint(double d) noexcept {
  constexpr std::uint64_t below_single = (std::uint64_t{1} << 29) - 1;
  return (std::bit_cast<std::uint64_t>(d) & below_single) == std::uint64_t{1} << 28;
}

template <typename T>
ScanError parse_real_as(std::string_view s, T& out) noexcept {
  if (s.size() > max_value_chars) return ScanError::syntax;
  bool negative = false;
  double magnitude = 0.0;
  if (quick_real(s, negative, magnitude)) {
    if constexpr (std::is_same_v<T, float>) {
      // Rounding the correctly rounded double to single precision gives
      // the correctly rounded single, unless the double fell on a point
      // halfway between two singles (the magnitudes here, 1e-22 to 1e38,
      // are all within the normal range of singles).
      if (!is_single_midpoint(magnitude)) {
        const auto f = static_cast<float>(magnitude);
        out = negative ? -f : f;
        return ScanError::none;
      }
    } else {
      out = negative ? -magnitude : magnitude;
      return ScanError::none;
    }
  }
  return parse_real_full(s, out);
}

}  // namespace

ScanError parse_int(std::string_view s, int& out) noexcept {
  if (s.size() > max_value_chars) return ScanError::syntax;
  std::size_t i = 0;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    i = 1;
  }
  if (i == s.size()) return ScanError::syntax;
  // Every character must be a digit; the value saturates once it is out of
  // range, so that a long string of digits cannot overflow it.
  constexpr std::uint64_t beyond = std::uint64_t{1} << 32;
  std::uint64_t value = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (!is_digit(c)) return ScanError::syntax;
    if (value < beyond) value = value * 10 + static_cast<unsigned>(c - '0');
  }
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (value > limit) return ScanError::out_of_range;
  out = negative ? static_cast<int>(-static_cast<std::int64_t>(value))
                 : static_cast<int>(value);
  return ScanError::none;
}

ScanError parse_real(std::string_view s, float& out) noexcept { return parse_real_as(s, out); }
ScanError parse_real(std::string_view s, double& out) noexcept { return parse_real_as(s, out); }

}  // namespace recio
