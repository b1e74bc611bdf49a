/*
 * Cuts text into lines and converts the leading values of a line into typed targets. read_values
 * splits a line at blanks and commas and hands each value to convert, which stores it or returns a
 * code that value_error puts into words. It stops once the targets are full, leaving the rest of
 * the line unread, and returns how many were filled; those filled before an error keep their new
 * values.
 */
#include "molfile/data_file_values.hpp"

#include "molfile/numbers.hpp"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace molfile {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

using Scan = NumberError;

// Whether the real number `s` (already read as a double, so of the right
// form) is also a single: its value converted straight to single
// precision neither overflows nor, being non-zero, underflows to 0.
Scan single_range(std::string_view s) noexcept {
  // std::from_chars takes no leading plus sign and no d exponent, hence the edited copy:
  // "+1.5D-10" becomes "1.5e-10". The copy fits because read_values has already refused anything
  // longer than max_value_chars.
  if (s.front() == '+') s.remove_prefix(1);
  char copy[max_value_chars];
  s.copy(copy, s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    if (copy[i] == 'd' || copy[i] == 'D') copy[i] = 'e';
  float value = 0.0f;
  const auto [ptr, ec] = std::from_chars(copy, copy + s.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return Scan::out_of_range;
  return ec == std::errc() && ptr == copy + s.size() ? Scan::none : Scan::syntax;
}

}  // namespace

std::string quoted(std::string_view s) {
  // Counts bytes of the input, not of the result, where an unprintable byte takes four characters:
  // a tab becomes \x09.
  constexpr std::size_t shown = 60;
  std::string q = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == shown) {
      q += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      q += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      q += hex;
    }
  }
  return q + "\"";
}

namespace {

std::string value_error(std::string_view text, ValueTarget::Kind kind, Scan scan) {
  if (scan == Scan::out_of_range) {
    const char* range = kind == ValueTarget::Kind::integer ? "a 32-bit integer"
                        : kind == ValueTarget::Kind::real
                            ? "a double-precision real number"
                            : "a single-precision real number";
    return "cannot read " + quoted(text) + " as " + range + ": out of range";
  }
  std::string what = "cannot read " + quoted(text) +
                     (kind == ValueTarget::Kind::integer ? " as an integer" : " as a real number");
  if (text.find('*') != std::string_view::npos)
    what += " (repeat counts are not accepted)";
  else if (text.find('/') != std::string_view::npos)
    what += " (a slash is not accepted)";
  return what;
}

Scan convert(std::string_view text, const ValueTarget& target) {
  if (target.kind() == ValueTarget::Kind::integer)
    return parse_int(text, *static_cast<int*>(target.pointer()));
  double value = 0.0;
  const Scan scan = parse_real(text, value);
  if (scan != Scan::none) return scan;
  // The single is only a test, and the double is what gets stored. 1e-50 is a valid double but is
  // refused here, since it would underflow to 0 as a single.
  if (target.kind() == ValueTarget::Kind::single_range) {
    if (const Scan single = single_range(text); single != Scan::none) return single;
  }
  *static_cast<double*>(target.pointer()) = value;
  return Scan::none;
}

}  // namespace

// The line is a view into the text, which must outlive it. A newline ends a line and does not
// start another, so "a\n" is one line and "a\n\n" is two. At the end neither line nor number_
// changes.
bool RecordCursor::next(std::string_view& line) noexcept {
  if (rest_.empty()) return false;
  const std::size_t nl = rest_.find('\n');
  if (nl == std::string_view::npos) {
    line = rest_;
    rest_ = {};
  } else {
    line = rest_.substr(0, nl);
    rest_.remove_prefix(nl + 1);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ++number_;
  return true;
}

std::size_t read_values(std::string_view line, std::initializer_list<ValueTarget> targets,
                        std::string& error) {
  error.clear();
  const ValueTarget* next = targets.begin();
  bool any_value = false;
  // True from a comma until the next value, so "1,,2" is an error while "1 , 2" reads as two
  // values. A trailing comma, as in "1,", is no error; the count just falls short.
  bool comma_pending = false;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && next != targets.end()) {
    const char c = line[i];
    if (is_blank(c)) {
      ++i;
    } else if (c == ',') {
      ++i;
      if (comma_pending || !any_value) {
        error = "a comma with no value before it (null values are not accepted)";
        break;
      }
      comma_pending = true;
    } else {
      std::size_t j = i + 1;
      while (j < n && !is_blank(line[j]) && line[j] != ',') ++j;
      const std::string_view text = line.substr(i, j - i);
      any_value = true;
      comma_pending = false;
      // Must come before convert, as single_range copies the value into a buffer of this size.
      if (text.size() > max_value_chars) {
        error = "a value of more than " + std::to_string(max_value_chars) +
                " characters cannot be read";
        break;
      }
      const Scan scan = convert(text, *next);
      if (scan != Scan::none) {
        error = value_error(text, next->kind(), scan);
        break;
      }
      ++next;
      // A blank straight after a value goes with it.
      i = (j < n && is_blank(line[j])) ? j + 1 : j;
    }
  }
  return static_cast<std::size_t>(next - targets.begin());
}

}  // namespace molfile
