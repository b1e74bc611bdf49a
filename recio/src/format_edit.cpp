#include "recio/format_edit.hpp"

#include "recio/decimal.hpp"

namespace recio::fmt {
namespace {

char upper(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void skip_blanks(std::string_view s, std::size_t& pos) noexcept {
  while (pos < s.size() && s[pos] == ' ') ++pos;
}

// Reads the digits at `pos`.  Returns -1 when there are none; a number
// above the limit comes back as some value above it.
int read_number(std::string_view s, std::size_t& pos) noexcept {
  if (pos >= s.size() || !is_digit(s[pos])) return -1;
  int value = 0;
  for (; pos < s.size() && is_digit(s[pos]); ++pos) {
    if (value <= max_format_number) value = value * 10 + (s[pos] - '0');
  }
  return value;
}

// Reads a number that must be present and lie in [least, max_format_number];
// on failure `pos` is left where the number should start.
bool read_bounded(std::string_view s, std::size_t& pos, int least,
                  int& value) noexcept {
  const std::size_t start = pos;
  value = read_number(s, pos);
  if (value < least || value > max_format_number) {
    pos = start;
    return false;
  }
  return true;
}

// A quoted string starting at `pos`, which holds the quote.  An unclosed
// string is reported at its opening quote.
bool read_quoted(std::string_view s, std::size_t& pos,
                 FormatEdit& edit) noexcept {
  const char quote = s[pos];
  const std::size_t open = pos++;
  const std::size_t first = pos;
  for (;;) {
    if (pos >= s.size()) {
      pos = open;
      return false;
    }
    if (s[pos] == quote) {
      if (pos + 1 < s.size() && s[pos + 1] == quote) {
        pos += 2;
        continue;
      }
      break;
    }
    ++pos;
  }
  edit.kind = EditKind::literal;
  edit.literal = s.substr(first, pos - first);
  edit.quote = quote;
  ++pos;  // the closing quote
  return true;
}

// One edit (not a parenthesis or comma) starting at `pos`.
bool read_descriptor(std::string_view s, std::size_t& pos,
                     FormatEdit& edit) noexcept {
  edit = FormatEdit{};
  edit.pos = pos;
  const int number = read_number(s, pos);
  if (number == 0 || number > max_format_number) {
    pos = edit.pos;
    return false;
  }
  if (pos >= s.size()) return false;

  const char letter = upper(s[pos]);
  if (letter == '\'' || letter == '"') {
    return number < 0 && read_quoted(s, pos, edit);
  }
  if (letter == 'X') {
    if (number < 0) return false;
    ++pos;
    edit.kind = EditKind::blanks;
    edit.width = number;
    return true;
  }
  if (number > 0) edit.count = number;
  if (letter == 'A') {
    ++pos;
    edit.kind = EditKind::text;
    if (pos < s.size() && is_digit(s[pos])) {
      return read_bounded(s, pos, 1, edit.width);
    }
    return true;
  }
  if (letter != 'F' && letter != 'E') return false;
  edit.kind = letter == 'F' ? EditKind::fixed : EditKind::exponent;
  ++pos;
  if (!read_bounded(s, pos, 1, edit.width)) return false;
  if (pos >= s.size() || s[pos] != '.') return false;
  ++pos;
  const int least_digits = edit.kind == EditKind::exponent ? 1 : 0;
  return read_bounded(s, pos, least_digits, edit.digits);
}

}  // namespace

bool read_edit(FormatCursor& cursor, FormatEdit& edit) noexcept {
  using Expect = FormatCursor::Expect;
  const std::string_view s = cursor.text;
  std::size_t& pos = cursor.pos;
  for (;;) {
    skip_blanks(s, pos);
    if (cursor.expect == Expect::done) {
      edit = FormatEdit{};
      edit.pos = s.size();
      return true;
    }
    if (cursor.expect == Expect::open) {
      if (pos >= s.size() || s[pos] != '(') return false;
      ++pos;
      cursor.depth = 1;
      cursor.expect = Expect::first;
      continue;
    }
    if (pos >= s.size()) return false;  // the format ends inside a group
    const char c = s[pos];

    // A closing parenthesis may follow an edit or an opening parenthesis,
    // not a comma.
    if (c == ')' && cursor.expect != Expect::item) {
      const std::size_t close = pos++;
      cursor.expect = Expect::separator;
      if (--cursor.depth > 0) continue;
      skip_blanks(s, pos);
      if (pos != s.size()) return false;  // text after the format
      cursor.expect = Expect::done;
      edit = FormatEdit{};
      edit.pos = close;
      return true;
    }
    if (cursor.expect == Expect::separator) {
      if (c != ',') return false;
      ++pos;
      cursor.expect = Expect::item;
      continue;
    }
    if (c == '(') {
      ++pos;
      ++cursor.depth;
      cursor.expect = Expect::first;
      continue;
    }
    if (!read_descriptor(s, pos, edit)) return false;
    cursor.expect = Expect::separator;
    return true;
  }
}

}  // namespace recio::fmt
