// What the F and E fields share: asterisks, non-finite values and the
// layout of sign, optional zero and digits.
#include <cmath>
#include <cstddef>

#include "recio/edit_fields.hpp"

namespace recio::fmt {

void put_stars(int width, std::string& out) {
  out.append(static_cast<std::size_t>(width), '*');
}

void put_non_finite(double value, int width, std::string& out) {
  const auto w = static_cast<std::size_t>(width);
  std::string_view word = "NaN";
  if (!std::isnan(value)) {
    word = value < 0 ? "-Infinity" : "Infinity";
    // The signed word needs one more column: width 8 holds "Infinity", but a negative infinity
    // there becomes "-Inf" after four blanks.
    if (word.size() > w) word = value < 0 ? "-Inf" : "Inf";
  }
  if (word.size() > w) {
    put_stars(width, out);
    return;
  }
  out.append(w - word.size(), ' ');
  out.append(word);
}

void put_number(bool negative, std::string_view whole, std::string_view rest,
                int width, std::string& out) {
  const auto w = static_cast<std::size_t>(width);
  // A `rest` of "." alone has no digits, so its zero must stay: "0.", never a bare point.
  const bool zero_optional = whole == "0" && rest.size() > 1;
  const std::size_t sign = negative ? 1 : 0;
  const std::size_t least = sign + (zero_optional ? 0 : whole.size()) +
                            rest.size();
  if (least > w) {
    put_stars(width, out);
    return;
  }
  // The zero goes in only if a column is spare: -0.50 has `least` 4, giving "-.50" in width 4 and
  // "-0.50" in width 5. So `used` never exceeds `w`, and the padding cannot wrap.
  const bool with_whole = !zero_optional || least < w;
  const std::size_t used = with_whole && zero_optional ? least + 1 : least;
  out.append(w - used, ' ');
  if (negative) out.push_back('-');
  if (with_whole) out.append(whole);
  out.append(rest);
}

}  // namespace recio::fmt
