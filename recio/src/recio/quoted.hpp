// Values and names as messages show them.
#pragma once

#include <string_view>

namespace recio {

// Quotes `s` for a message: printable characters as they are, others as
// \xNN, cut to a readable length.  The result lives until the next call.
// For values read from a file, which may be long.
const char* quoted(std::string_view s) noexcept;

// Quotes a file name for a message, the same way but whole, however long:
// a name cut short could look like another file.  The result lives until
// the next call.
const char* quoted_name(std::string_view s);

}  // namespace recio
