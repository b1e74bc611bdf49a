/*
 * Turns text into a double-quoted form for messages, each byte outside 0x20 to 0x7e written as
 * \xNN, in a static buffer of each function's own, so that two results of one function cannot
 * stand in the same message.
 */
#include "recio/quoted.hpp"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace recio {

const char* quoted(std::string_view s) noexcept {
  constexpr std::size_t shown = 60;
  // Every character shown may take four ("\xNN"); then the quotes, the
  // "..." of a cut text and the terminator.
  static char out[shown * 4 + 6];
  std::size_t n = 0;
  out[n++] = '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Reached only when a 61st character exists, so a text of exactly 60 gets no dots.
    if (i == shown) {
      std::memcpy(out + n, "...", 3);
      n += 3;
      break;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      out[n++] = static_cast<char>(c);
    } else {
      // Returns 4, so the next write covers the terminator.
      n += static_cast<std::size_t>(std::snprintf(out + n, 5, "\\x%02X", c));
    }
  }
  out[n++] = '"';
  out[n] = '\0';
  return out;
}

const char* quoted_name(std::string_view s) {
  static std::string out;
  out.assign(1, '"');
  char hex[5];
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(ch);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out.append(hex);
    }
  }
  out.push_back('"');
  return out.c_str();
}

}  // namespace recio
