// Numbers as a LAMDA file writes them.
#pragma once

#include <string_view>

namespace molfile {

enum class NumberError {
  none,
  syntax,        // not a number of the kind asked for
  out_of_range,  // a number, but too large (or a non-zero value too small) to hold
};

// An optional sign and decimal digits, the whole of `s`, fitting an int.
NumberError parse_int(std::string_view s, int& out) noexcept;

// The whole of `s` as a real number: an optional sign, digits with an
// optional decimal point (digits on at least one side), an optional
// exponent (e, E, d or D, an optional sign, digits).  The value must be
// finite, and not a non-zero value that underflows to 0.  `out` is set
// only on success.  Throws nothing but bad_alloc.
NumberError parse_real(std::string_view s, double& out);

}  // namespace molfile
