// Integers in the fixed columns of catalogue cards.  A value too wide for
// its field is written with a letter in place of its leading digits: a
// capital letter for 10 (A) to 35 (Z), so that "A0" is 100 and "Z9" 359 in
// a two-column field and "A23" is 1023 in a three-column one; a small
// letter for -1 (a) to -26 (z), so that "a0" is -10, "b0" -20 and "a23"
// -123.
#pragma once

#include <string_view>

#include "molfile/numbers.hpp"

namespace molfile {

// Reads the whole of `s` (blanks already trimmed): an integer as
// parse_int reads it, or a letter followed by one or more digits.  The
// value must fit an int.  `out` is set only on success.
NumberError parse_letter_coded(std::string_view s, int& out) noexcept;

}  // namespace molfile
