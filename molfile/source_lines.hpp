// The lines of a text file and the values on them, as the LAMDA reader
// sees them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace molfile {

// A blank separates values: space, tab, CR, vertical tab, form feed.
bool is_blank(char c) noexcept;

// The part of `line` that holds values: up to the first '!' that stands
// outside double quotes.
std::string_view value_part(std::string_view line) noexcept;

// One value of a line: a run of non-blank characters, or a double-quoted
// text (quotes included) that may hold blanks.
struct Token {
  std::string_view text;
  std::size_t end = 0;  // offset just past the value in the line
};

// The values of `values`, the value part of a line, into `tokens`
// (cleared first).
void split_values(std::string_view values, std::vector<Token>& tokens);

// Walks the lines of a text one by one.  A line ends at LF; a CR before
// the LF is not part of it.  A last line without LF counts as a line.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) noexcept : rest_(text) {}

  // Moves to the next line that holds a value (not blank, not a comment).
  // Returns false, at the end of the text, when there is none.
  bool next_value_line() noexcept;

  // The line moved to: its 1-based number and its value part.
  int number() const noexcept { return number_; }
  std::string_view values() const noexcept { return values_; }

  // The number of the last line read (the line count at the end).
  int last_number() const noexcept { return number_; }

 private:
  std::string_view rest_;
  std::string_view values_;
  int number_ = 0;
};

}  // namespace molfile
