// Numbers as the readers of molecular files take them: the record I/O
// library's number functions (recio/number.hpp), one grammar for every
// file and option: an optional sign, digits with an optional decimal
// point, an optional exponent with e, E, d or D; the whole text, finite,
// no non-zero value read as 0.
#pragma once

#include "recio/number.hpp"

namespace molfile {

using recio::NumberError;
using recio::parse_int;
using recio::parse_real;

}  // namespace molfile
