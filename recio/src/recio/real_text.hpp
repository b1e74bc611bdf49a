// The list-directed text of numbers.
#pragma once

#include <cstddef>

namespace recio {

// Room enough for any value written by the functions below.
inline constexpr std::size_t max_number_text = 32;

// Writes the decimal digits of `v`, with a minus sign when negative.
// Returns the number of characters written.
std::size_t integer_text(char* out, int v) noexcept;

// Writes `v` in the shortest form that reads back as the identical value
// of its type: fixed-point form ("20.0", "0.00125") for magnitudes from
// 1E-03 up to below 1E+07, exponent form ("7.205009204525237E-08",
// "1.0E+100") otherwise; zero is "0.0" (or "-0.0").  There is always a
// decimal point.  Non-finite values are "Infinity", "-Infinity" and "NaN".
// Returns the number of characters written.
std::size_t real_text(char* out, double v) noexcept;
std::size_t real_text(char* out, float v) noexcept;

}  // namespace recio
