// What a model file may hold before the TOML parser sees it: a key of a
// few dotted parts and values nested a few levels deep.  The parser builds
// (and later frees) one table per part and recurses per level, so that a
// key of 50,000 parts, which fits in 100 KB, would use the stack up; a
// model needs two parts and no nesting at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ltespec {

// The most parts of one dotted key ("a.b.c" has 3), and the deepest
// nesting of arrays and inline tables.
inline constexpr std::size_t max_key_parts = 64;
inline constexpr std::size_t max_nesting = 64;

// Whether `text` stays within those limits.  When not, `line` (from 1) is
// where it goes beyond one and `what` says which.  Quoted strings and
// comments are passed over as TOML has them; text that is not TOML is
// left for the parser to refuse.
bool within_toml_limits(std::string_view text, std::size_t& line, std::string& what);

}  // namespace ltespec
