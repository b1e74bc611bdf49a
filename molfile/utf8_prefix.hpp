// Cutting text to a number of bytes without cutting a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace molfile {

// The longest start of `s` of at most `max_bytes` bytes that ends at a
// UTF-8 character boundary: a cut that would fall inside a multi-byte
// character falls before it.  Bytes that are not UTF-8 are taken one by
// one.
std::string_view utf8_prefix(std::string_view s, std::size_t max_bytes) noexcept;

}  // namespace molfile
