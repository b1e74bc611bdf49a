// Ew.d: exponent fields, a fraction .ddd and an exponent.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "recio/edit_decimal.hpp"
#include "recio/edit_fields.hpp"
#include "recio/format_edit.hpp"

namespace recio::fmt {
namespace {

// The point, the fraction's digits and the longest exponent ("E+dd" or
// "+ddd"); a larger exponent never reaches the buffer.
constexpr std::size_t rest_buffer_size = 1 + max_format_number + 4;

// A scientific form "d.ddde+xx" as to_chars writes it, with its sign taken
// off, split into its digits and its decimal exponent.
struct Scientific {
  std::string_view lead;      // the digit before the point
  std::string_view fraction;  // the digits after it, possibly none
  int exponent = 0;
};

Scientific split(std::string_view s) noexcept {
  Scientific sci;
  const std::size_t e = s.find('e');
  sci.lead = s.substr(0, 1);
  if (e == std::string_view::npos) return sci;
  if (e > 1) sci.fraction = s.substr(2, e - 2);  // skip "d."
  const char* first = s.data() + e + 1;
  if (*first == '+') ++first;  // from_chars takes '-' but not '+'
  std::from_chars(first, s.data() + s.size(), sci.exponent);
  return sci;
}

// The exponent part, "E+dd" or, beyond 99 in magnitude, "+ddd", ending at
// `end`; returns where it starts.
char* put_exponent_part_before(char* end, int exponent) noexcept {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  *--end = static_cast<char>('0' + magnitude % 10);
  *--end = static_cast<char>('0' + magnitude / 10 % 10);
  if (magnitude > 99) *--end = static_cast<char>('0' + magnitude / 100);
  *--end = exponent < 0 ? '-' : '+';
  if (magnitude <= 99) *--end = 'E';
  return end;
}

}  // namespace

char* put_exponent(char* out, double value, int width, int digits) noexcept {
  // The fraction .dddd with exponent x + 1 is the value rounded to `digits`
  // significant digits, d.ddd times 10^x.
  std::uint64_t n = 0;
  int x = 0;
  if (!round_exponent(std::fabs(value), digits, n, x)) {
    return put_exponent_via_to_chars(out, value, width, digits);
  }
  const bool negative = std::signbit(value);
  // The point, the digits and four characters of exponent; the 0 before the
  // point only where there is room for it.
  const int least = (negative ? 1 : 0) + 1 + digits + 4;
  if (least > width) return put_stars(out, width);
  const int used = least < width ? least + 1 : least;
  put_blank_run(out, static_cast<std::size_t>(width - used));
  char* const end = out + width;
  char* p = put_exponent_part_before(end, value == 0 ? 0 : x + 1);
  p = put_digits_before(p, n, digits);
  *--p = '.';
  if (least < width) *--p = '0';
  if (negative) *--p = '-';
  return end;
}

char* put_exponent_via_to_chars(char* out, double value, int width, int digits) noexcept {
  if (!std::isfinite(value)) return put_non_finite(out, value, width);
  // d significant digits, rounded once from the binary value: d.ddd-style
  // with exponent x is the fraction .dddd with exponent x + 1.
  char sci_buf[32 + max_format_number];
  const auto [end, ec] = std::to_chars(sci_buf, sci_buf + sizeof sci_buf, value,
                                       std::chars_format::scientific, digits - 1);
  if (ec != std::errc{}) return put_stars(out, width);
  std::string_view number(sci_buf, static_cast<std::size_t>(end - sci_buf));
  const bool negative = number.front() == '-';
  if (negative) number.remove_prefix(1);
  const Scientific sci = split(number);
  const int exponent = value == 0 ? 0 : sci.exponent + 1;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > 999) return put_stars(out, width);

  char rest[rest_buffer_size];
  std::size_t n = 0;
  rest[n++] = '.';
  rest[n++] = sci.lead.front();
  for (const char c : sci.fraction) rest[n++] = c;
  // Either form of the exponent takes four characters.
  put_exponent_part_before(rest + n + 4, exponent);
  return put_number(out, negative, "0", std::string_view(rest, n + 4), width);
}

}  // namespace recio::fmt
