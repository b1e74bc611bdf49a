#include "molfile/file_kind.hpp"

#include <string>

#include "molfile/data_file_values.hpp"

namespace molfile {

namespace {

std::string_view first_word(std::string_view line) {
  const auto begin = line.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const auto end = line.find_first_of(" \t", begin);
  return line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

bool is_comment(std::string_view line) {
  const auto begin = line.find_first_not_of(" \t");
  return begin != std::string_view::npos && line[begin] == '!';
}

// The next line that is neither blank nor a comment.
bool next_value_line(RecordCursor& lines, std::string_view& line) {
  while (lines.next(line))
    if (!first_word(line).empty() && !is_comment(line)) return true;
  return false;
}

}  // namespace

bool looks_like_lamda(std::string_view text) {
  RecordCursor lines(text);
  std::string_view line;
  if (!lines.next(line) || !is_comment(line)) return false;
  std::string error;
  double weight = 0.0;
  int count = 0;
  int first_level = 0;
  // The name may be anything; the weight and the level count must be
  // numbers, and the first level line starts with level 1.
  return next_value_line(lines, line) && next_value_line(lines, line) &&
         read_values(first_word(line), {&weight}, error) == 1 &&
         next_value_line(lines, line) && read_values(first_word(line), {&count}, error) == 1 &&
         next_value_line(lines, line) &&
         read_values(first_word(line), {&first_level}, error) == 1 && first_level == 1;
}

}  // namespace molfile
