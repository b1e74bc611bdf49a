// A LAMDA molecular data file told by its first lines, with the standard
// library alone, for the programs that read transition data files and
// constants files (linepop, rotlad) and that say what to do with one:
// convert it with molconv.  The same rule as looks_like_lamda
// (molfile/file_kind.hpp): a first line that is a comment ("!"), then,
// passing over comment and blank lines, a name, a number (the molecular
// weight), a whole number (the level count) and a line starting with 1
// (the first level).  Blank lines before the first are passed over here.
#pragma once

#include <sys/stat.h>

#include <charconv>
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace molfile {

namespace lamda_signature_detail {

inline std::string_view first_word(std::string_view line) {
  const auto begin = line.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const auto end = line.find_first_of(" \t\r", begin);
  return line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

inline bool is_comment(std::string_view line) {
  const auto begin = line.find_first_not_of(" \t\r");
  return begin != std::string_view::npos && line[begin] == '!';
}

inline bool next_line(std::string_view& rest, std::string_view& line, int& number) {
  if (rest.empty()) return false;
  const auto nl = rest.find('\n');
  line = rest.substr(0, nl);
  rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
  ++number;
  return true;
}

inline bool next_value_line(std::string_view& rest, std::string_view& line, int& number) {
  while (next_line(rest, line, number))
    if (!first_word(line).empty() && !is_comment(line)) return true;
  return false;
}

template <typename T>
bool reads_as(std::string_view word, T& v) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  return ec == std::errc() && ptr == word.data() + word.size();
}

}  // namespace lamda_signature_detail

// Whether `head` (the start of a file) is a LAMDA file; `line` is then the
// 1-based line of its first comment.
inline bool starts_like_lamda(std::string_view head, int& line) {
  using namespace lamda_signature_detail;
  std::string_view rest = head, text;
  int number = 0;
  do {
    if (!next_line(rest, text, number)) return false;
  } while (first_word(text).empty());
  if (!is_comment(text)) return false;
  line = number;
  double weight = 0;
  int count = 0, first_level = 0;
  return next_value_line(rest, text, number) && next_value_line(rest, text, number) &&
         reads_as(first_word(text), weight) && next_value_line(rest, text, number) &&
         reads_as(first_word(text), count) && next_value_line(rest, text, number) &&
         reads_as(first_word(text), first_level) && first_level == 1;
}

// Whether the file `name` is a regular file that starts like a LAMDA
// file; `line` as for starts_like_lamda.  Only its first 64 KiB are read,
// and nothing of a pipe or a device, whose bytes would be lost to the
// reader that follows; a file that cannot be opened is left to that reader.
inline bool regular_file_starts_like_lamda(std::string_view name, int& line) {
  const std::string path(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in{path, std::ios::binary};
  if (!in) return false;
  std::string head(std::size_t{1} << 16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return starts_like_lamda(head, line);
}

}  // namespace molfile
