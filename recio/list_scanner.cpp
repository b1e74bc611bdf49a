/*
 * Cuts incoming text into values at blanks and commas and stores each in the next item of a list.
 * A value may run on from one feed call to the next, gathering in value_ until a blank, a comma or
 * end_record completes it. finish_value then converts it, and the first error stops the scan.
 */
#include "recio/list_scanner.hpp"

#include <cstring>

namespace recio {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

}  // namespace

std::size_t ListScanner::feed(std::string_view piece) noexcept {
  std::size_t i = 0;
  const std::size_t n = piece.size();
  while (i < n && !done() && !failed()) {
    const char c = piece[i];
    if (is_blank(c)) {
      if (in_value_) finish_value();
      ++i;
    } else if (c == ',') {
      if (in_value_) {
        finish_value();
        // A comma that ends the last value wanted is left out of the returned count; a blank there
        // is consumed.
        if (done() || failed()) break;
      }
      ++i;
      // In "1,,2" the second comma finds comma_pending_ still set; a leading comma finds
      // any_value_ false.
      if (comma_pending_ || !any_value_) {
        error_ = Error::null_value;
        break;
      }
      comma_pending_ = true;
    } else {
      // Gather the whole run of value characters at once.
      std::size_t j = i + 1;
      while (j < n && !is_blank(piece[j]) && piece[j] != ',') ++j;
      const std::size_t len = j - i;
      // Characters beyond max_value_chars are counted but not stored, so finish_value can still
      // report too_long.
      if (value_len_ < max_value_chars) {
        const std::size_t room = max_value_chars - value_len_;
        std::memcpy(value_ + value_len_, piece.data() + i, len < room ? len : room);
      }
      value_len_ += len;
      in_value_ = true;
      i = j;
    }
  }
  return i;
}

void ListScanner::end_record() noexcept {
  if (in_value_ && !done() && !failed()) finish_value();
}

void ListScanner::finish_value() noexcept {
  in_value_ = false;
  any_value_ = true;
  comma_pending_ = false;
  if (value_len_ > max_value_chars) {
    error_ = Error::too_long;
    return;
  }
  const std::string_view text(value_, value_len_);
  const ListItem& item = items_[next_];
  ScanError e = ScanError::syntax;
  switch (item.kind()) {
    case ListItem::Kind::integer:
      e = parse_int(text, *item.int_target());
      break;
    case ListItem::Kind::single:
      e = parse_real(text, *item.single_target());
      break;
    case ListItem::Kind::dbl:
      e = parse_real(text, *item.double_target());
      break;
    case ListItem::Kind::text:
      break;
  }
  if (e == ScanError::none) {
    ++next_;
    value_len_ = 0;
  } else {
    error_ = e == ScanError::out_of_range ? Error::out_of_range : Error::bad_value;
  }
}

}  // namespace recio

