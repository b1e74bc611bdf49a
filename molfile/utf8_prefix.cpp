#include "molfile/utf8_prefix.hpp"

namespace molfile {

namespace {

bool continues(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the UTF-8 character that the lead byte `c` starts: 2 to
// 4, or 1 for a byte that starts none.
std::size_t sequence_length(char c) noexcept {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0xC2 && u <= 0xDF) return 2;
  if (u >= 0xE0 && u <= 0xEF) return 3;
  if (u >= 0xF0 && u <= 0xF4) return 4;
  return 1;
}

}  // namespace

std::string_view utf8_prefix(std::string_view s, std::size_t max_bytes) noexcept {
  if (s.size() <= max_bytes) return s;
  // The character that the cut falls in: it starts at most three bytes
  // back, with a lead byte whose sequence reaches past the cut.
  std::size_t start = max_bytes;
  while (start > 0 && max_bytes - start < 3 && continues(s[start])) --start;
  if (start < max_bytes && !continues(s[start]) &&
      start + sequence_length(s[start]) > max_bytes)
    return s.substr(0, start);
  return s.substr(0, max_bytes);
}

}  // namespace molfile
