// A value of a file as a message shows it.
#pragma once

#include <string>
#include <string_view>

namespace molfile {

// In double quotes, characters that do not print as \xNN, a value longer
// than 40 characters cut with "...".
std::string shown(std::string_view s);

}  // namespace molfile
