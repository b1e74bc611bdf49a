#include "recio/list_scanner.hpp"

#include <cstring>

namespace recio {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

}  // namespace

std::size_t ListScanner::feed(std::string_view piece) noexcept {
  const char* const s = piece.data();
  const std::size_t n = piece.size();
  std::size_t i = 0;
  while (i < n && !done() && !failed()) {
    const char c = s[i];
    if (is_blank(c)) {
      if (in_value_) finish_value();
      ++i;
    } else if (c == ',') {
      if (in_value_) {
        finish_value();
        if (done() || failed()) break;
      }
      ++i;
      if (comma_pending_ || !any_value_) {
        error_ = Error::null_value;
        break;
      }
      comma_pending_ = true;
    } else {
      // Gather the whole run of value characters at once.
      std::size_t j = i + 1;
      while (j < n && !is_blank(s[j]) && s[j] != ',') ++j;
      const std::size_t len = j - i;
      if (!in_value_ && j < n) {
        // The value begins and ends in this piece: read it where it lies.
        // (A blank after it is used with it, as when it ends a value
        // gathered from pieces.)
        finish_value(std::string_view(s + i, len));
        i = is_blank(s[j]) ? j + 1 : j;
        continue;
      }
      // The value may go on in the next piece: keep its characters.
      if (value_len_ < max_value_chars) {
        const std::size_t room = max_value_chars - value_len_;
        std::memcpy(value_ + value_len_, s + i, len < room ? len : room);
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
  if (value_len_ > max_value_chars) {
    any_value_ = true;
    comma_pending_ = false;
    error_ = Error::too_long;
    return;
  }
  finish_value(std::string_view(value_, value_len_));
}

void ListScanner::finish_value(std::string_view text) noexcept {
  any_value_ = true;
  comma_pending_ = false;
  if (text.size() > max_value_chars) {
    error_ = Error::too_long;
  } else {
    const ListItem& item = items_[next_];
    ScanError e = ScanError::syntax;
    switch (item.kind()) {
      case ListItem::Kind::integer:
        e = parse_int(text, *item.int_target());
        break;
      case ListItem::Kind::single_precision:
        e = parse_real(text, *item.single_target());
        break;
      case ListItem::Kind::double_precision:
        e = parse_real(text, *item.double_target());
        break;
      case ListItem::Kind::text:
        break;
    }
    if (e == ScanError::none) {
      ++next_;
      value_len_ = 0;
      return;
    }
    error_ = e == ScanError::out_of_range ? Error::out_of_range : Error::bad_value;
  }
  // value_text() shows the value: keep it where it is not kept already.
  if (text.data() != value_) {
    std::memcpy(value_, text.data(), text.size() < max_value_chars ? text.size() : max_value_chars);
    value_len_ = text.size();
  }
}

}  // namespace recio
