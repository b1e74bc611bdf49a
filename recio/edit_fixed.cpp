// Fw.d: fixed-point fields.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "recio/edit_fields.hpp"
#include "recio/format_edit.hpp"

namespace recio::fmt {
namespace {

// A sign, the 309 digits before the point of the largest double, the point
// and the digits after it.
constexpr std::size_t fixed_buffer_size = 1 + 309 + 1 + max_format_number;

}  // namespace

void put_fixed(double value, int width, int digits, std::string& out) {
  if (!std::isfinite(value)) {
    put_non_finite(value, width, out);
    return;
  }
  // The digits of the binary value, rounded once to `digits` places.  A
  // negative value keeps its sign even when it rounds to zero.
  char buf[fixed_buffer_size];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value,
                                       std::chars_format::fixed, digits);
  if (ec != std::errc{}) {
    put_stars(width, out);
    return;
  }
  std::string_view number(buf, static_cast<std::size_t>(end - buf));
  const bool negative = number.front() == '-';
  if (negative) number.remove_prefix(1);

  // With no digits after the point, the point ends the number.
  const std::size_t point = number.find('.');
  if (point == std::string_view::npos) {
    put_number(negative, number, ".", width, out);
  } else {
    put_number(negative, number.substr(0, point), number.substr(point), width,
               out);
  }
}

}  // namespace recio::fmt
