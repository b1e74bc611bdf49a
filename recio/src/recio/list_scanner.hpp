// The free-form (list-directed) reader: a small scanner over one record at
// a time, fed in pieces.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "recio/list_item.hpp"
#include "recio/number_scan.hpp"

namespace recio {

// Fills read items from the values of the records fed to it.
//
//   ListScanner scan(items);
//   for each record: scan.feed(piece)... ; scan.end_record();
//   stopping as soon as scan.done() or scan.failed().
//
// Values are separated by blanks (a tab counts as a blank) or by one comma
// with blanks around it; the end of a record ends a value.  Two commas
// with nothing between them, or a comma before the first value, would be
// a null value: null values are not accepted.  A value that cannot be
// read as its item's type stops the scan with an error.
class ListScanner {
 public:
  enum class Error {
    none,
    bad_value,     // value_text() is not a value of the item's type
    out_of_range,  // value_text() is outside the range of the item's type
    null_value,    // a comma with no value before it
    too_long,      // a value of more than max_value_chars characters
  };

  explicit ListScanner(std::span<const ListItem> items) noexcept : items_(items) {}

  // Scans the next piece of the current record.  Returns the number of
  // characters used: all of them, or fewer when the scan is done or failed
  // part of the way through.
  std::size_t feed(std::string_view piece) noexcept;

  // The current record ends (a value in progress ends with it).
  void end_record() noexcept;

  bool done() const noexcept { return next_ == items_.size(); }
  bool failed() const noexcept { return error_ != Error::none; }
  Error error() const noexcept { return error_; }

  // The item the error concerns, and the text of the offending value.
  const ListItem& failed_item() const noexcept { return items_[next_]; }
  std::string_view value_text() const noexcept {
    return {value_, value_len_ < max_value_chars ? value_len_ : max_value_chars};
  }
  std::size_t items_filled() const noexcept { return next_; }

 private:
  // Ends the value gathered in value_ / the value `text`, which lies wholly
  // in the piece being scanned.
  void finish_value() noexcept;
  void finish_value(std::string_view text) noexcept;

  std::span<const ListItem> items_;
  std::size_t next_ = 0;
  Error error_ = Error::none;
  bool in_value_ = false;
  bool comma_pending_ = false;  // a comma since the last value
  bool any_value_ = false;      // a value has been read by this scan
  std::size_t value_len_ = 0;  // of a value begun in an earlier piece
  char value_[max_value_chars];
};

}  // namespace recio
