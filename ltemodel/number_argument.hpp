// Numbers given on the command line.
#pragma once

#include <string_view>

namespace ltemodel {

// A decimal number as a person writes it: an optional sign, digits with
// an optional decimal point (digits on at least one side), an optional
// exponent (e or E, optional sign, digits).  Returns false for anything
// else (inf, nan, hexadecimal, blanks) and for a value out of the range of
// a double.
bool parse_number(std::string_view text, double& value);

// The same text as an exact decimal: value = mantissa x 10^exponent, with
// the mantissa's digits all kept.  False when the text is not a number or
// has more digits than a double holds exactly (15).
bool parse_decimal(std::string_view text, long long& mantissa, int& exponent);

}  // namespace ltemodel
