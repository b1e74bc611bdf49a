// Ew.d: exponent fields, a fraction .ddd and an exponent.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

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

}  // namespace

void put_exponent(double value, int width, int digits, std::string& out) {
  if (!std::isfinite(value)) {
    put_non_finite(value, width, out);
    return;
  }
  // d significant digits, rounded once from the binary value: d.ddd-style
  // with exponent x is the fraction .dddd with exponent x + 1.
  char sci_buf[32 + max_format_number];
  const auto [end, ec] =
      std::to_chars(sci_buf, sci_buf + sizeof sci_buf, value,
                    std::chars_format::scientific, digits - 1);
  if (ec != std::errc{}) {
    put_stars(width, out);
    return;
  }
  std::string_view number(sci_buf, static_cast<std::size_t>(end - sci_buf));
  const bool negative = number.front() == '-';
  if (negative) number.remove_prefix(1);
  const Scientific sci = split(number);
  const int exponent = value == 0 ? 0 : sci.exponent + 1;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > 999) {
    put_stars(width, out);
    return;
  }

  char rest[rest_buffer_size];
  std::size_t n = 0;
  rest[n++] = '.';
  rest[n++] = sci.lead.front();
  for (const char c : sci.fraction) rest[n++] = c;
  if (magnitude <= 99) rest[n++] = 'E';
  rest[n++] = exponent < 0 ? '-' : '+';
  if (magnitude > 99) rest[n++] = static_cast<char>('0' + magnitude / 100);
  rest[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  rest[n++] = static_cast<char>('0' + magnitude % 10);
  put_number(negative, "0", std::string_view(rest, n), width, out);
}

}  // namespace recio::fmt
