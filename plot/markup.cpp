// Subscripts and superscripts in a figure's text.
#include "plot/markup.hpp"

#include <cstddef>

namespace plot {

namespace {

// The length of the UTF-8 character starting at text[i] (1 for a byte
// that does not start a well-formed one, so that nothing is lost).
std::size_t char_length(std::string_view text, std::size_t i) {
  auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

void append(std::vector<TextRun>& runs, std::string_view piece, TextRun::Level level) {
  if (piece.empty()) return;
  if (runs.empty() || runs.back().level != level) runs.push_back({std::string(), level});
  if (level == TextRun::Level::normal) {
    runs.back().text.append(piece);
    return;
  }
  // A hyphen raised or lowered is an exponent's sign: the minus sign.
  for (char c : piece) {
    if (c == '-') {
      runs.back().text.append("−");
    } else {
      runs.back().text.push_back(c);
    }
  }
}

}  // namespace

std::vector<TextRun> parse_markup(std::string_view text) {
  std::vector<TextRun> runs;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '_' || text[i + 1] == '^')) {
      append(runs, text.substr(i + 1, 1), TextRun::Level::normal);
      i += 2;
      continue;
    }
    if ((c == '_' || c == '^') && i + 1 < text.size()) {
      TextRun::Level level = c == '_' ? TextRun::Level::sub : TextRun::Level::super;
      if (text[i + 1] == '{') {
        std::size_t close = text.find('}', i + 2);
        if (close != std::string_view::npos) {
          append(runs, text.substr(i + 2, close - (i + 2)), level);
          i = close + 1;
          continue;
        }
      } else {
        std::size_t n = char_length(text, i + 1);
        append(runs, text.substr(i + 1, n), level);
        i += 1 + n;
        continue;
      }
    }
    std::size_t n = char_length(text, i);
    append(runs, text.substr(i, n), TextRun::Level::normal);
    i += n;
  }
  return runs;
}

std::string plain_text(std::string_view text) {
  std::string out;
  for (const TextRun& run : parse_markup(text)) out += run.text;
  return out;
}

}  // namespace plot
