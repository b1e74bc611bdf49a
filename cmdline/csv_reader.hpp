// Comma-separated files as every program reads them (rotdiag's measured
// lines, ltespec's observed spectrum): one rule, in one place.
//
//   - A UTF-8 byte-order mark at the start of the text is passed over.
//   - Lines end at \n; a \r before it is dropped.
//   - A blank line, or one whose first character other than a blank is
//     '#', is passed over: a comment, wherever it stands.
//   - Fields are split at commas.  A field may be written in double
//     quotes, where commas are kept and "" stands for one quote; blanks
//     around a field are removed (inside quotes they are kept).
//   - A value that is empty or NaN, in any case (nan, NaN, NAN), is blank:
//     no value (blank_value).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

class CsvReader {
 public:
  explicit CsvReader(std::string_view text);

  enum class Next { record, end, bad };

  // The next record's fields into `fields`.  `bad`, with `what` set, for
  // a quote not closed on its line or text after a closing quote.
  Next next(std::vector<std::string>& fields, std::string& what);

  // The line (from 1) the last record stood on, or the last line read.
  int line() const { return line_; }

 private:
  std::string_view rest_;
  int line_ = 0;
};

// Splits `line` (without its line end) into `fields` by the rule above.
// False with `what` set when a quote is not closed on the line or text
// follows a closing quote.
bool split_csv_line(std::string_view line, std::vector<std::string>& fields, std::string& what);

// Whether a field is blank: empty, or NaN in any case.
bool blank_value(std::string_view field) noexcept;

}  // namespace cmdline
