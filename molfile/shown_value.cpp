/*
 * Renders a value byte by byte for a message, so a two-byte UTF-8 letter shows as two codes.
 */
#include "molfile/shown_value.hpp"

#include <cstddef>

namespace molfile {

std::string shown(std::string_view s) {
  constexpr std::size_t longest = 40;
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == longest) {
      out += "...";
      break;
    }
    // Unsigned, so byte 0xE9 indexes hex at 14 and 9, never below zero.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  out += '"';
  return out;
}

}  // namespace molfile
