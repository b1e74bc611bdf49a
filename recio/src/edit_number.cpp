// What the F and E fields share: asterisks, non-finite values and the
// layout of sign, optional zero and digits.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "recio/edit_fields.hpp"

namespace recio::fmt {

char* put_stars(char* out, int width) noexcept {
  const auto w = static_cast<std::size_t>(width);
  std::memset(out, '*', w);
  return out + w;
}

// Right-justifies the longest word that fits. Negative infinity takes "-Infinity" from width 9,
// "-Inf" from 4 to 8 and asterisks below that; a NaN shows no sign.
char* put_non_finite(char* out, double value, int width) noexcept {
  const auto w = static_cast<std::size_t>(width);
  std::string_view word = "NaN";
  if (!std::isnan(value)) {
    word = value < 0 ? "-Infinity" : "Infinity";
    if (word.size() > w) word = value < 0 ? "-Inf" : "Inf";
  }
  if (word.size() > w) return put_stars(out, width);
  const std::size_t pad = w - word.size();
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, word.data(), word.size());
  return out + w;
}

char* put_number(char* out, bool negative, std::string_view whole, std::string_view rest,
                 int width) noexcept {
  const auto w = static_cast<std::size_t>(width);
  // The 0 may go only if digits follow the point; "0." keeps it, since a bare point would not be a
  // number.
  const bool zero_optional = whole == "0" && rest.size() > 1;
  const std::size_t sign = negative ? 1 : 0;
  const std::size_t least = sign + (zero_optional ? 0 : whole.size()) + rest.size();
  if (least > w) return put_stars(out, width);
  // With whole "0" and rest ".50", least is 3: width 3 gives ".50", width 4 gives "0.50" and width
  // 2 gives asterisks. A minus sign adds one to each.
  const bool with_whole = !zero_optional || least < w;
  const std::size_t used = with_whole && zero_optional ? least + 1 : least;
  char* p = out;
  std::memset(p, ' ', w - used);
  p += w - used;
  if (negative) *p++ = '-';
  if (with_whole) {
    std::memcpy(p, whole.data(), whole.size());
    p += whole.size();
  }
  std::memcpy(p, rest.data(), rest.size());
  return p + rest.size();
}

}  // namespace recio::fmt
