// Numbers on the command line.
#pragma once

#include <string_view>

namespace cmdline {

// A decimal number in the project's one grammar (recio::parse_real): an
// optional sign, digits with an optional decimal point (digits on at
// least one side), an optional exponent (e, E, d or D, optional sign,
// digits); the whole text, finite.  Returns false for anything else
// ("20K", "inf", "nan", "0x10", blanks) and for a value out of the range
// of a double.  Neither throws nor allocates.
bool parse_number(std::string_view text, double& value) noexcept;

// The same text as an exact decimal: value = mantissa x 10^exponent, with
// the mantissa's digits all kept.  False when the text is not a number or
// has more digits than a double holds exactly (15).
bool parse_decimal(std::string_view text, long long& mantissa, int& exponent) noexcept;

}  // namespace cmdline
