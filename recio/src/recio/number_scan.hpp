// Conversion of one free-form value from its text: the public number
// functions (recio/number.hpp, defined in number_scan.cpp), and single
// precision for the list-directed reader.
#pragma once

#include <string_view>

#include "recio/number.hpp"

namespace recio {

// The list-directed reader's name for the public error code.
using ScanError = NumberError;

// Reads a real number from all of `s` by the grammar of parse_real
// (recio/number.hpp), converted straight to single precision and
// correctly rounded (never through double).  A value that overflows, or a
// non-zero value that underflows to zero, is out of range; a value that
// lands among the subnormals is read.  On success stores the value in
// `out`; otherwise leaves `out` alone.  Neither throws nor allocates.
ScanError parse_real(std::string_view s, float& out) noexcept;

}  // namespace recio
