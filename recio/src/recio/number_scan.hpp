// Conversion of one free-form value from its text.
#pragma once

#include <cstddef>
#include <string_view>

namespace recio {

enum class ScanError {
  none,
  syntax,        // the text is not a value of the type
  out_of_range,  // a value of the type, but not representable in it
};

// The longest value text that is converted; longer texts are not values.
inline constexpr std::size_t max_value_chars = 4096;

// Reads an integer from all of `s`: an optional sign and decimal digits.
// A value that does not fit 32 bits is out of range.  On success stores
// the value in `out`; otherwise leaves `out` alone.  Neither throws nor
// allocates.
ScanError parse_int(std::string_view s, int& out) noexcept;

// Reads a real number from all of `s`: an optional sign, digits with an
// optional decimal point (digits on at least one side of it), then an
// optional exponent: E or D in either case, an optional sign and digits.
// The text is converted straight to the target type, correctly rounded
// (to single precision for `float`, never through double).  A value that
// overflows, or a non-zero value that underflows to zero, is out of
// range; a value that lands among the subnormals is read.  On success
// stores the value in `out`; otherwise leaves `out` alone.  Neither
// throws nor allocates.
ScanError parse_real(std::string_view s, float& out) noexcept;
ScanError parse_real(std::string_view s, double& out) noexcept;

}  // namespace recio
