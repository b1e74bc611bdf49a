// The fields of one line of comma-separated values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rotdiag {

// Splits `line` (without its line end) at commas.  A field may be written
// in double quotes, where commas are kept and "" stands for one quote;
// blanks around a field are removed (inside quotes they are kept).  False
// with `what` set when a quote is not closed on the line or text follows a
// closing quote.
bool split_csv_record(std::string_view line, std::vector<std::string>& fields,
                      std::string& what);

}  // namespace rotdiag
