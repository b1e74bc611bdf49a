// Fw.d: fixed-point fields.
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

// A sign, the 309 digits before the point of the largest double, the point
// and the digits after it.
constexpr std::size_t fixed_buffer_size = 1 + 309 + 1 + max_format_number;

}  // namespace

char* put_fixed(char* out, double value, int width, int digits) noexcept {
  // n: the value times 10^digits, rounded once from the binary value.
  std::uint64_t n = 0;
  if (!round_fixed(std::fabs(value), digits, n)) {
    return put_fixed_via_to_chars(out, value, width, digits);
  }
  // The digits before the point: those of n beyond the last `digits`.
  const int length = decimal_length(n);
  const bool zero_optional = length <= digits && digits > 0;  // the whole part is 0
  const int whole_len = length > digits ? length - digits : 1;

  // The layout of put_number: a negative value keeps its sign even when it
  // rounds to zero; a lone 0 before the point is dropped when there is no
  // room for it.
  const bool negative = std::signbit(value);
  const int least = (negative ? 1 : 0) + (zero_optional ? 0 : whole_len) + 1 + digits;
  if (least > width) return put_stars(out, width);
  const bool with_whole = !zero_optional || least < width;
  const int used = with_whole && zero_optional ? least + 1 : least;
  put_blank_run(out, static_cast<std::size_t>(width - used));
  char* const end = out + width;
  // The digits after the point, then those before it.
  char* p = put_digits_before(end, n, digits);
  *--p = '.';
  if (with_whole) p = put_digits_before(p, n, whole_len);
  if (negative) *--p = '-';
  return end;
}

char* put_fixed_via_to_chars(char* out, double value, int width, int digits) noexcept {
  if (!std::isfinite(value)) return put_non_finite(out, value, width);
  // The digits of the binary value, rounded once to `digits` places.  A
  // negative value keeps its sign even when it rounds to zero.
  char buf[fixed_buffer_size];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value,
                                       std::chars_format::fixed, digits);
  if (ec != std::errc{}) return put_stars(out, width);
  std::string_view number(buf, static_cast<std::size_t>(end - buf));
  const bool negative = number.front() == '-';
  if (negative) number.remove_prefix(1);

  // With no digits after the point, the point ends the number.
  const std::size_t point = number.find('.');
  if (point == std::string_view::npos) return put_number(out, negative, number, ".", width);
  return put_number(out, negative, number.substr(0, point), number.substr(point), width);
}

}  // namespace recio::fmt
