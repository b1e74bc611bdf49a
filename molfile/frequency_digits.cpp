/*
 * Recovers how many decimals each measured frequency was written with by going back to the text,
 * since a parsed double no longer shows them. A model line's source_line leads to its text line,
 * where the frequency is picked by position and its digits counted. The model must therefore
 * already be filled from this same text.
 */
#include "molfile/frequency_digits.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "molfile/numbers.hpp"

namespace molfile {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
// With '\r' here, a CRLF ending never sticks to the last value.
bool is_separator(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == ','; }

// The value number `index` (0-based) of `line`, values separated by
// blanks or commas.
std::string_view value_at(std::string_view line, int index) {
  std::size_t i = 0;
  for (int k = 0;; ++k) {
    while (i < line.size() && is_separator(line[i])) ++i;
    if (i == line.size()) return {};
    const std::size_t begin = i;
    while (i < line.size() && !is_separator(line[i])) ++i;
    if (k == index) return line.substr(begin, i - begin);
  }
}

}  // namespace

int written_decimals(std::string_view text) noexcept {
  int frac = 0;
  std::size_t i = text.find('.');
  if (i != std::string_view::npos)
    for (++i; i < text.size() && is_digit(text[i]); ++i) ++frac;
  const std::size_t e = text.find_first_of("eEdD");
  if (e != std::string_view::npos) {
    int exponent = 0;
    // "2.305380E+02" gives 6 - 2 = 4; the clamp keeps huge exponents from overflowing the int.
    if (parse_int(text.substr(e + 1), exponent) == NumberError::none)
      frac -= std::clamp(exponent, -400, 400);
  }
  return frac;
}

void note_frequency_decimals(std::string_view text, Model& model) {
  const int index = model.kind == FileKind::lamda ? 4 : 3;
  // Line n, counted from 1, begins at starts[n - 1].
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts.push_back(i + 1);
  for (ModelLine& line : model.lines) {
    // Lines skipped here keep the freq_decimals they had.
    if (!line.freq_measured || line.source_line < 1 ||
        static_cast<std::size_t>(line.source_line) > starts.size())
      continue;
    const std::size_t begin = starts[static_cast<std::size_t>(line.source_line - 1)];
    // On a last line without a newline, find gives npos and min turns it into the text's end.
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string_view value = value_at(text.substr(begin, end - begin), index);
    if (!value.empty()) line.freq_decimals = std::clamp(written_decimals(value), 0, 17);
  }
}

}  // namespace molfile
