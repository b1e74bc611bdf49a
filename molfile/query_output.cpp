/*
 * Recognises single lines of web query output by their shape, so that a reader can tell them from
 * catalogue cards. Each test looks at one line alone and keeps no state.
 */
#include "molfile/query_output.hpp"

#include <cstddef>

#include "molfile/letter_code.hpp"
#include "molfile/numbers.hpp"

namespace molfile {

namespace {

std::string_view trimmed(std::string_view s) noexcept {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A field past the line's end comes back empty, which the number parsers refuse.
std::string_view columns(std::string_view line, std::size_t first, std::size_t width) noexcept {
  return first >= line.size() ? std::string_view{} : trimmed(line.substr(first, width));
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

bool is_jpl_query_header(std::string_view line) {
  const std::string_view t = trimmed(line);
  std::size_t i = 0;
  while (i < t.size() && is_digit(t[i])) ++i;
  // A tag of 4 to 7 digits, blanks, a name.
  if (i < 4 || i > 7 || i == t.size() || (t[i] != ' ' && t[i] != '\t')) return false;
  return !trimmed(t.substr(i)).empty();
}

bool is_jpl_query_trailer(std::string_view line) {
  return trimmed(line).starts_with("THIS form is currently limited to");
}

bool is_markup(std::string_view line) {
  const std::string_view t = trimmed(line);
  return !t.empty() && t.front() == '<';
}

bool opens_preformatted(std::string_view line) {
  // Adding to i, not subtracting from the size, keeps lines shorter than four characters from
  // wrapping around.
  for (std::size_t i = 0; i + 4 <= line.size(); ++i)
    if (line[i] == '<' && (line[i + 1] == 'p' || line[i + 1] == 'P') &&
        (line[i + 2] == 'r' || line[i + 2] == 'R') && (line[i + 3] == 'e' || line[i + 3] == 'E'))
      return true;
  return false;
}

bool is_search_form_row(std::string_view line) {
  double v = 0;
  // v and i are scratch: only whether each field parses matters. Offsets 35-36, between the third
  // and fourth fields, are not checked.
  int i = 0;
  return parse_real(columns(line, 0, 13), v) == NumberError::none &&
         parse_real(columns(line, 13, 11), v) == NumberError::none &&
         parse_real(columns(line, 24, 11), v) == NumberError::none &&
         parse_real(columns(line, 37, 10), v) == NumberError::none &&
         parse_letter_coded(columns(line, 47, 3), i) == NumberError::none &&
         parse_int(columns(line, 50, 7), i) == NumberError::none;
}

}  // namespace molfile
