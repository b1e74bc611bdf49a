#include "cmdline/number.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace cmdline {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Checks the grammar above.
bool number_syntax(std::string_view s) noexcept {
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
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < n && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == n;
}

}  // namespace

bool parse_number(std::string_view text, double& value) noexcept {
  if (!number_syntax(text)) return false;
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parse_decimal(std::string_view text, long long& mantissa, int& exponent) noexcept {
  if (!number_syntax(text)) return false;
  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  long long m = 0;
  int digits = 0;
  int scale = 0;
  bool point = false;
  for (; i < text.size() && (is_digit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (m == 0 && text[i] == '0') {
      if (point) --scale;
      continue;
    }
    if (++digits > 15) return false;
    m = m * 10 + (text[i] - '0');
    if (point) --scale;
  }
  if (i < text.size()) {  // the exponent
    ++i;
    bool exp_negative = false;
    if (text[i] == '+' || text[i] == '-') exp_negative = text[i++] == '-';
    int e = 0;
    for (; i < text.size(); ++i) {
      e = e * 10 + (text[i] - '0');
      if (e > 400) return false;
    }
    scale += exp_negative ? -e : e;
  }
  mantissa = negative ? -m : m;
  exponent = scale;
  return true;
}

}  // namespace cmdline
