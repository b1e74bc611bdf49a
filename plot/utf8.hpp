// Text that cairo accepts: cairo refuses a string that is not valid
// UTF-8 and then draws nothing more, so a label read from a file in
// another encoding would spoil the whole figure.
#pragma once

#include <string>
#include <string_view>

namespace plot {

// `text` with every byte that does not belong to a well-formed UTF-8
// character (overlong forms, surrogates and values above U+10FFFF
// included) replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

}  // namespace plot
