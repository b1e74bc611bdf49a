/*
 * Checks number texts with recio::parse_real; parse_decimal then reads the digits again as
 * integers, so that 0.1 stays exactly 1 x 10^-1.
 */
#include "cmdline/number.hpp"

#include "recio/number.hpp"

namespace cmdline {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

bool parse_number(std::string_view text, double& value) noexcept {
  return recio::parse_real(text, value) == recio::NumberError::none;
}

bool parse_decimal(std::string_view text, long long& mantissa, int& exponent) noexcept {
  double checked = 0.0;
  // The scans below rely on this check: they index after a sign or an exponent letter without
  // testing the length.
  if (!parse_number(text, checked)) return false;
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
    // Leading zeros are not counted as digits but still move the scale after the point: "-0.050e3"
    // gives mantissa -50 and exponent 0.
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
      // Stops long before e could overflow an int.
      if (e > 400) return false;
    }
    scale += exp_negative ? -e : e;
  }
  mantissa = negative ? -m : m;
  exponent = scale;
  return true;
}

}  // namespace cmdline
