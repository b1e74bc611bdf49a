#include "molfile/letter_code.hpp"

#include <cstddef>

namespace molfile {

NumberError parse_letter_coded(std::string_view s, int& out) noexcept {
  if (s.empty()) return NumberError::syntax;
  const char c = s.front();
  long long lead = 0;
  if (c >= 'A' && c <= 'Z')
    lead = 10 + (c - 'A');
  else if (c >= 'a' && c <= 'z')
    lead = -1 - (c - 'a');
  else
    return parse_int(s, out);

  const std::string_view digits = s.substr(1);
  if (digits.empty()) return NumberError::syntax;
  for (const char d : digits)
    if (d < '0' || d > '9') return NumberError::syntax;
  // The letter stands for the leading digits: its value times ten to the
  // number of digits after it.  Nine digits keep every step within long
  // long; more would not fit an int anyway.
  if (digits.size() > 9) return NumberError::out_of_range;
  long long scale = 1;
  long long rest = 0;
  for (const char d : digits) {
    scale *= 10;
    rest = rest * 10 + (d - '0');
  }
  const long long v = lead > 0 ? lead * scale + rest : lead * scale - rest;
  if (v > 2147483647LL || v < -2147483648LL) return NumberError::out_of_range;
  out = static_cast<int>(v);
  return NumberError::none;
}

}  // namespace molfile
