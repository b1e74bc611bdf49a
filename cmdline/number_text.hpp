// Numbers as the line-modelling programs write them.
#pragma once

#include <string>

namespace cmdline {

// The shortest text that reads back as exactly `v` ("20", "0.5", "1e+16",
// "7.205009204525237e-08"): what std::to_chars writes without a format.
// Any CSV reader parses it; an exponent always has its letter.  Infinite
// and undefined values are "inf", "-inf" and "nan".
void append_shortest(std::string& out, double v);

// `v` rounded to `digits` significant digits, trailing zeros kept:
// fixed-point from 0.001 up to below 10^digits ("3.512", "13.00",
// "0.0001234" is "1.234e-04"), with an exponent otherwise ("1.234e-05").
void append_significant(std::string& out, double v, int digits);

// `v` with `decimals` digits after the decimal point ("115.2712").
void append_fixed(std::string& out, double v, int decimals);

// Appends `s` to `out`, padded with blanks on the left to `width`.
void append_right(std::string& out, const std::string& s, std::size_t width);

}  // namespace cmdline
