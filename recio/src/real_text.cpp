/*
 * Writes numbers as unterminated text and returns the length, taking the digits from std::to_chars
 * and then adjusting them so that a finite real shows a decimal point.
 */
#include "recio/real_text.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace recio {

namespace {

std::size_t put(char* out, const char* s) noexcept {
  const std::size_t n = std::strlen(s);
  std::memcpy(out, s, n);
  return n;
}

template <typename T>
std::size_t real_text_of(char* out, T v) noexcept {
  if (std::isnan(v)) return put(out, "NaN");
  if (std::isinf(v)) return put(out, v < 0 ? "-Infinity" : "Infinity");
  const T mag = std::fabs(v);
  // Zero is below 1e-3 but still takes the fixed form, giving "0.0" rather than an exponent.
  const bool fixed = mag == 0 || (mag >= T(1e-3) && mag < T(1e7));
  char* end = out + max_number_text;
  // With no precision given, to_chars writes the fewest digits that read back as the same T, so a
  // float must not be widened first: 0.1f gives 0.1.
  const auto r = std::to_chars(out, end, v,
                               fixed ? std::chars_format::fixed : std::chars_format::scientific);
  char* p = r.ptr;
  if (fixed) {
    if (std::memchr(out, '.', static_cast<std::size_t>(p - out)) == nullptr) {
      *p++ = '.';
      *p++ = '0';
    }
    return static_cast<std::size_t>(p - out);
  }
  // d[.ddd]e±XX: the exponent letter becomes E, and a mantissa of one
  // digit gets ".0" so that every real carries a decimal point.
  char* e = static_cast<char*>(std::memchr(out, 'e', static_cast<std::size_t>(p - out)));
  *e = 'E';
  if (std::memchr(out, '.', static_cast<std::size_t>(e - out)) == nullptr) {
    // The exponent moves up two places over itself, hence memmove: "1E+100" becomes "1.0E+100".
    std::memmove(e + 2, e, static_cast<std::size_t>(p - e));
    e[0] = '.';
    e[1] = '0';
    p += 2;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t integer_text(char* out, int v) noexcept {
  return static_cast<std::size_t>(std::to_chars(out, out + max_number_text, v).ptr - out);
}

std::size_t real_text(char* out, double v) noexcept { return real_text_of(out, v); }
std::size_t real_text(char* out, float v) noexcept { return real_text_of(out, v); }

}  // namespace recio
