/*
 * Formats doubles with std::to_chars, which ignores the locale, and appends them to the caller's
 * string. append_significant chooses between fixed-point and exponent form and leaves the fixed
 * case to append_fixed.
 */
#include "cmdline/number_text.hpp"

#include <charconv>
#include <cmath>

namespace cmdline {

namespace {

// Room for any double in any of the forms below.
constexpr std::size_t room = 400;

template <typename Convert>
void append_with(std::string& out, double v, Convert convert) {
  char buf[room];
  const auto result = convert(buf, buf + room, v);
  out.append(buf, result.ptr);
}

}  // namespace

void append_shortest(std::string& out, double v) {
  append_with(out, v, [](char* a, char* b, double x) { return std::to_chars(a, b, x); });
}

void append_significant(std::string& out, double v, int digits) {
  // The exponent of v once rounded to `digits` digits.
  char sci[room];
  // Rounding first gives the right exponent near a power of ten: 9.9996 to 4 digits is
  // "1.000e+01", so the exponent is 1 and the result "10.00", not "10.000".
  const auto r = std::to_chars(sci, sci + room, v, std::chars_format::scientific, digits - 1);
  const std::string_view text(sci, static_cast<std::size_t>(r.ptr - sci));
  const std::size_t e = text.find('e');
  if (v == 0.0) {
    append_fixed(out, v, digits - 1);
    return;
  }
  if (e == std::string_view::npos) {  // inf or nan
    out.append(text);
    return;
  }
  int exponent = 0;
  // std::from_chars refuses a leading '+', so it is stepped over; a '-' is read.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  if (exponent < -3 || exponent >= digits) {
    out.append(text);
    return;
  }
  // With 4 digits, 13 has exponent 1 and gets 2 decimals: "13.00".
  append_fixed(out, v, digits - 1 - exponent);
}

void append_fixed(std::string& out, double v, int decimals) {
  append_with(out, v, [decimals](char* a, char* b, double x) {
    return std::to_chars(a, b, x, std::chars_format::fixed, decimals);
  });
}

void append_right(std::string& out, const std::string& s, std::size_t width) {
  if (s.size() < width) out.append(width - s.size(), ' ');
  out += s;
}

}  // namespace cmdline
