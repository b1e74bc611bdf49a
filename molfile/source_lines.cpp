/*
 * Walks a text line by line and cuts each line into tokens, all as views, so the text must outlive
 * them. LineCursor already applies value_part, so its values() can go straight to split_values.
 */
#include "molfile/source_lines.hpp"

namespace molfile {

bool is_blank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view value_part(std::string_view line) noexcept {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The state starts afresh on each line; an unclosed quote hides every later '!' on that line
    // only.
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == '!' && !quoted) return line.substr(0, i);
  }
  return line;
}

void split_values(std::string_view values, std::vector<Token>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  const std::size_t n = values.size();
  while (true) {
    while (i < n && is_blank(values[i])) ++i;
    if (i == n) break;
    const std::size_t begin = i;
    if (values[i] == '"') {
      const std::size_t close = values.find('"', i + 1);
      // An unclosed quote takes the rest of the line; after a closed one a new token may start at
      // once, so "a"b gives two.
      i = close == std::string_view::npos ? n : close + 1;
    } else {
      while (i < n && !is_blank(values[i])) ++i;
    }
    tokens.push_back({values.substr(begin, i - begin), i});
  }
}

bool LineCursor::next_value_line() noexcept {
  while (!rest_.empty()) {
    const std::size_t lf = rest_.find('\n');
    std::string_view line = rest_.substr(0, lf);
    rest_ = lf == std::string_view::npos ? std::string_view{} : rest_.substr(lf + 1);
    // Skipped lines count too, so the number matches the file.
    ++number_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view values = value_part(line);
    for (const char c : values) {
      if (!is_blank(c)) {
        values_ = values;
        return true;
      }
    }
  }
  values_ = {};
  return false;
}

}  // namespace molfile
