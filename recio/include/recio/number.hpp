// Numbers from their text: the one number grammar of every reader and
// option parser of the project (the list-directed reader of the record
// I/O, the LAMDA, data-file and catalogue readers, the programs' options).
#pragma once

#include <cstddef>
#include <string_view>

namespace recio {

enum class NumberError {
  none,
  syntax,        // the text is not a number of the kind asked for
  out_of_range,  // a number, but not representable in the type
};

// The longest text that is read as a number; a longer one is a syntax
// error, whatever it holds.
inline constexpr std::size_t max_value_chars = 4096;

// Reads an integer from all of `s`: an optional sign (+ or -) and decimal
// digits, nothing else (no blank, no point, no exponent).  A value that
// does not fit 32 bits is out of range.  On success stores the value in
// `out`; otherwise leaves `out` alone.  Neither throws nor allocates.
NumberError parse_int(std::string_view s, int& out) noexcept;

// Reads a real number from all of `s`: an optional sign, digits with an
// optional decimal point (digits on at least one side of it), then an
// optional exponent: the letter e, E, d or D, an optional sign and
// digits.  The whole text must be the number: no blank before or after
// it (a caller trims the blanks of a fixed-column field), no "inf", "nan"
// or hexadecimal form.  The value is correctly rounded to the nearest
// double.  A value that overflows, or a non-zero value that would
// underflow to zero, is out of range (never silently infinite or 0); a
// value among the subnormals is read.  On success stores the value in
// `out`; otherwise leaves `out` alone.  Neither throws nor allocates.
NumberError parse_real(std::string_view s, double& out) noexcept;

}  // namespace recio
