// Formatted output: one record built from a format of edit descriptors.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "recio/list_item.hpp"

namespace recio {

enum class FormatError {
  none,
  syntax,          // the format text is not a valid format
  wrong_item,      // an item's kind does not suit its edit descriptor
  too_many_items,  // the format ended with items left over
};

struct FormatResult {
  FormatError error = FormatError::none;
  std::size_t pos = 0;  // offset in the format where the error was found
};

// Appends to `record` the characters that `format` produces for `items`.
//
// Reads a format such as "(1X,F8.2,' - ',E11.4,A8)": parentheses around a
// comma-separated list of edits: nX (n blanks), a quoted string ('' stands
// for one quote), Fw.d, Ew.d and Aw.  Integer, single and double items
// suit F and E, text items suit A.  Output stops at the first F, E or A
// edit for which no item is left.  A value that does not fit its field
// fills the field with asterisks.
//
// Never throws.  On an error the record holds what was produced so far.
FormatResult format_record(std::string_view format,
                           std::span<const ListItem> items,
                           std::string& record);

}  // namespace recio
