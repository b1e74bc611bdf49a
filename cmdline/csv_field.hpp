// Text fields of comma-separated output.
#pragma once

#include <string>
#include <string_view>

namespace cmdline {

// `s` as a CSV field: as it stands, or in double quotes (inner quotes
// doubled) when it holds a comma, a quote, a line end, or blanks at
// either end.
void append_csv_field(std::string& out, std::string_view s);

}  // namespace cmdline
