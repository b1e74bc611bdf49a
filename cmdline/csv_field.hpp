// Text fields of comma-separated output.
#pragma once

#include <string>
#include <string_view>

namespace cmdline {

// `s` as a CSV field: as it stands, or in double quotes (inner quotes
// doubled) when it holds a comma, a quote, a line end, or blanks at
// either end.  A text that a spreadsheet would run as a formula, one
// starting with =, +, -, @, a tab or a carriage return, is written in
// double quotes after a ' (as a spreadsheet shows text typed so), since
// the quotes alone do not stop it: "=1+1" is written "'=1+1", and a CSV
// reader gives back '=1+1.
void append_csv_field(std::string& out, std::string_view s);

}  // namespace cmdline
