/*
 * Takes comma-separated text apart line by line. The reader holds only a view of what is still
 * unread and a line count, so the caller's text must outlive it. next cuts off a line, passes over
 * blank and comment lines, and hands any other to split_csv_line, which also works alone.
 */
#include "cmdline/csv_reader.hpp"

namespace cmdline {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

CsvReader::CsvReader(std::string_view text) : rest_(text) {
  if (rest_.starts_with(byte_order_mark)) rest_.remove_prefix(byte_order_mark.size());
}

CsvReader::Next CsvReader::next(std::vector<std::string>& fields, std::string& what) {
  while (!rest_.empty()) {
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    // The last line may lack its \n; npos + 1 would wrap to 0, remove nothing and loop for ever.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    // The line is already cut off, so after bad a further call goes on with the one below it.
    return split_csv_line(line, fields, what) ? Next::record : Next::bad;
  }
  return Next::end;
}

bool split_csv_line(std::string_view line, std::vector<std::string>& fields, std::string& what) {
  fields.clear();
  std::size_t i = 0;
  // Each pass reads one field up to its comma or the line's end, so "a," gives "a" and an empty
  // field, and an empty line gives one empty field.
  for (;;) {
    while (i < line.size() && blank(line[i])) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      if (!closed) {
        what = "a quoted field is not closed on its line";
        return false;
      }
      while (i < line.size() && blank(line[i])) ++i;
      if (i < line.size() && line[i] != ',') {
        what = "text follows a closing quote";
        return false;
      }
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ',') ++i;
      std::size_t end = i;
      while (end > start && blank(line[end - 1])) --end;
      field.assign(line.substr(start, end - start));
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

bool blank_value(std::string_view field) noexcept {
  if (field.empty()) return true;
  if (field.size() != 3) return false;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  return lower(field[0]) == 'n' && lower(field[1]) == 'a' && lower(field[2]) == 'n';
}

}  // namespace cmdline
