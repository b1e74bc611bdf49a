/*
 * Checks a whole string against a fixed number grammar and only then converts it, so trailing
 * blanks or text are refused rather than ignored. Both parsers measure their digit runs with
 * digits_at, and they write `out` only on success, so a caller's value survives an error.
 */
#include "molfile/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

namespace molfile {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Digits from `i`; returns how many.
std::size_t digits_at(std::string_view s, std::size_t i) noexcept {
  std::size_t n = 0;
  while (i + n < s.size() && is_digit(s[i + n])) ++n;
  return n;
}

}  // namespace

NumberError parse_int(std::string_view s, int& out) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // An empty string or a lone sign stops here, as does a digit run that ends before the text does,
  // such as "12a".
  if (i == s.size() || digits_at(s, i) != s.size() - i) return NumberError::syntax;
  const std::string_view digits = s.substr(i);
  long long v = 0;
  for (const char c : digits) {
    v = v * 10 + (c - '0');
    // Checking after each digit keeps v far from overflowing a long long. The bound is one above
    // the largest int so that -2147483648 can pass; without a minus sign, line-end value
    // 2147483648 is refused below.
    if (v > 2147483648LL) return NumberError::out_of_range;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return NumberError::out_of_range;
  out = static_cast<int>(v);
  return NumberError::none;
}

NumberError parse_real(std::string_view s, double& out) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t sign_end = i;
  const std::size_t whole = digits_at(s, i);
  i += whole;
  std::size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    fraction = digits_at(s, i + 1);
    i += 1 + fraction;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
  if (whole + fraction == 0) return NumberError::syntax;
  std::size_t exponent_letter = std::string_view::npos;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    exponent_letter = i++;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t e = digits_at(s, i);
    if (e == 0) return NumberError::syntax;
    i += e;
  }
  if (i != s.size()) return NumberError::syntax;

  // std::from_chars takes neither a leading '+' nor the letter D: those
  // are read from a copy.
  const std::string_view plain = s.substr(s[0] == '+' ? 1 : 0);
  const bool letter_d = exponent_letter != std::string_view::npos &&
                        (s[exponent_letter] == 'd' || s[exponent_letter] == 'D');
  std::string copy;
  std::string_view text = plain;
  if (letter_d) {
    copy.assign(plain);
    // Dropping a leading '+' shifts the copy by one: in "+1.5D3" the letter is at 4 in s but at 3
    // in the copy.
    copy[exponent_letter - (s.size() - plain.size())] = 'e';
    text = copy;
  }
  double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc::result_out_of_range) return NumberError::out_of_range;
  if (ec != std::errc() || ptr != text.data() + text.size()) return NumberError::syntax;
  if (!std::isfinite(v)) return NumberError::out_of_range;
  if (v == 0) {
    // A non-zero digit anywhere before the exponent means the value
    // underflowed.
    const std::size_t mantissa_end = exponent_letter == std::string_view::npos ? s.size() : exponent_letter;
    // Exponent digits are not looked at, so "0e5" is a true zero and is accepted.
    for (std::size_t k = sign_end; k < mantissa_end; ++k)
      if (s[k] >= '1' && s[k] <= '9') return NumberError::out_of_range;
  }
  out = v;
  return NumberError::none;
}

}  // namespace molfile
