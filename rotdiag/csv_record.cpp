/*
 * Walks once through a line with a single index, cutting out one field per turn of the loop,
 * quoted or bare. An empty line gives one empty field.
 */
#include "rotdiag/csv_record.hpp"

namespace rotdiag {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool split_csv_record(std::string_view line, std::vector<std::string>& fields,
                      std::string& what) {
  // On failure the fields read before the bad one stay in here.
  fields.clear();
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && blank(line[i])) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          // In "a""b" the pair adds one quote and the field goes on, giving a"b.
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
    // Tested after the push, so a line ending in a comma gets one more turn, which adds an empty
    // last field.
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

}  // namespace rotdiag
