#include "molfile/data_file.hpp"

#include <charconv>
#include <cstddef>
#include <algorithm>
#include <optional>
#include <string>

#include "molfile/data_file_values.hpp"
#include "molfile/numbers.hpp"
#include "molfile/utf8_prefix.hpp"

namespace molfile {

namespace {

// Only this much of a level or transition line is read; a label is this
// many characters.
constexpr std::size_t record_chars = 120;
constexpr std::size_t label_chars = 10;

std::string shortest(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// A transition line's fourth value, when it reads as a positive finite
// number: the line's measured frequency in GHz.  Anything else there (a
// note, nothing) is not a frequency.
std::optional<double> fourth_value_frequency(std::string_view text) {
  std::size_t pos = 0;
  for (int k = 0; k < 4; ++k) {
    pos = text.find_first_not_of(" \t\r", pos);
    if (pos == std::string_view::npos) return std::nullopt;
    const std::size_t end = std::min(text.find_first_of(" \t\r", pos), text.size());
    if (k == 3) {
      double v = 0;
      if (parse_real(text.substr(pos, end - pos), v) == NumberError::none && v > 0.0) return v;
      return std::nullopt;
    }
    pos = end;
  }
  return std::nullopt;
}

bool is_separator(char c) noexcept { return c == ' ' || c == '\t' || c == ','; }

// The number of the lines left to `lines` that hold something within
// their first record_chars characters: the most transitions they can be.
std::size_t lines_with_values(RecordCursor lines) {
  std::size_t n = 0;
  for (std::string_view line; lines.next(line);)
    if (!trimmed(line.substr(0, record_chars)).empty()) ++n;
  return n;
}

// The last value of `line`, and how many values it holds: values are
// separated by blanks or commas.
std::string_view last_value(std::string_view line, std::size_t& count) {
  count = 0;
  std::string_view last;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_separator(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t begin = i;
    while (i < line.size() && !is_separator(line[i])) ++i;
    last = line.substr(begin, i - begin);
    ++count;
  }
  return last;
}

class Reader {
 public:
  Reader(std::string_view text, ReadError& err) : lines_(text), err_(err) {}

  // The next line; at the end of the text, false with the error set.
  bool line(std::string_view& out, const char* expected) {
    if (lines_.next(out)) return true;
    err_.line = 0;
    err_.what = "unexpected end of file after line " + std::to_string(lines_.number()) +
                ", where " + expected + " should follow";
    return false;
  }

  bool skip(const char* expected) {
    std::string_view ignored;
    return line(ignored, expected);
  }

  // The level count: the first value after the title, blank lines passed
  // over; the rest of its line is not read.
  bool count(int& n) {
    std::string_view text;
    std::string error;
    for (;;) {
      if (!line(text, "the number of levels")) return false;
      if (read_values(text, {&n}, error) == 1) return true;
      if (!error.empty()) return fail(error);
    }
  }

  // All of `targets` from the first 120 characters of `text`.
  bool values(std::string_view text, std::initializer_list<ValueTarget> targets,
              const char* names) {
    std::string error;
    const std::size_t got = read_values(text.substr(0, record_chars), targets, error);
    if (!error.empty()) return fail(error);
    if (got < targets.size())
      return fail("the line holds " + std::to_string(got) + " of the " +
                  std::to_string(targets.size()) + " values to be read (" + names + ")");
    return true;
  }

  bool fail(std::string what) {
    err_.line = lines_.number();
    err_.what = std::move(what);
    return false;
  }

  bool fail_at(int line, std::string what) {
    err_.line = line;
    err_.what = std::move(what);
    return false;
  }

  bool more(std::string_view& out) { return lines_.next(out); }
  int number() const { return lines_.number(); }

  // Where the reader stands: a copy walks on from here.
  const RecordCursor& cursor() const { return lines_; }

  // Whether at least `count` more lines follow.
  bool lines_follow(int count) const {
    RecordCursor ahead = lines_;
    std::string_view ignored;
    for (int k = 0; k < count; ++k)
      if (!ahead.next(ignored)) return false;
    return true;
  }

 private:
  RecordCursor lines_;
  ReadError& err_;
};

}  // namespace

bool read_data_file(std::string_view text, Molecule& mol, ReadError& err,
                    ReadWarnings* warnings) {
  mol = Molecule{};
  err = ReadError{};
  if (warnings != nullptr) warnings->clear();
  Reader in(text, err);
  std::string_view line;

  if (!in.line(line, "the number of levels")) return false;
  mol.name = std::string(trimmed(line));
  int nlev = 0;
  if (!in.count(nlev)) return false;
  if (nlev < 1)
    return in.fail("the number of levels must be at least 1, not " + std::to_string(nlev));

  // The labels are passed over here and taken once the levels are read:
  // a count that the file does not bear out stores nothing, however
  // large it is and however short the lines that follow.
  if (!in.skip("the title of the level labels")) return false;
  const RecordCursor labels = in.cursor();
  for (int i = 1; i <= nlev; ++i)
    if (!in.skip("a level label")) return false;

  if (!in.skip("the header of the levels")) return false;
  const bool believed = in.lines_follow(nlev);
  if (believed) mol.levels.reserve(static_cast<std::size_t>(nlev));
  for (int i = 1; i <= nlev; ++i) {
    Level level;
    if (!in.line(line, "a level")) return false;
    int number = 0;  // levels are numbered by their position
    if (!in.values(line, {&number, &level.energy_k, &level.weight},
                   "level number, energy, weight"))
      return false;
    if (!(level.weight > 0.0))
      return in.fail("the degeneracy of level " + std::to_string(i) + " must be above 0, not " +
                     shortest(level.weight));
    level.line = in.number();
    if (believed) mol.levels.push_back(std::move(level));
  }
  RecordCursor label_lines = labels;
  for (Level& level : mol.levels) {
    label_lines.next(line);
    level.label = std::string(trimmed(utf8_prefix(line, label_chars)));
  }

  if (!in.skip("the header of the transitions")) return false;
  mol.lines.reserve(lines_with_values(in.cursor()));
  const auto levels = static_cast<int>(mol.levels.size());
  int first_blank = 0;  // of the blank lines since the last transition
  std::string_view last_transition;
  while (in.more(line)) {
    // Blank lines after the last transition are passed over, as linepop
    // does; one that a transition follows is an error.
    if (trimmed(line.substr(0, record_chars)).empty()) {
      if (first_blank == 0) first_blank = in.number();
      continue;
    }
    if (first_blank != 0) return in.fail_at(first_blank, "the line is empty (3 values are to be read)");
    Line tr;
    if (!in.values(line, {&tr.upper, &tr.lower, {ValueTarget::Kind::single_range, &tr.a}},
                   "upper level, lower level, A"))
      return false;
    for (const int i : {tr.upper, tr.lower})
      if (i < 1 || i > levels)
        return in.fail("there is no level " + std::to_string(i) + " (the file has " +
                       std::to_string(levels) + " levels)");
    const Level& up = mol.levels[static_cast<std::size_t>(tr.upper - 1)];
    const Level& low = mol.levels[static_cast<std::size_t>(tr.lower - 1)];
    if (!(low.energy_k < up.energy_k))
      return in.fail("the upper level " + std::to_string(tr.upper) +
                     " does not lie above the lower level " + std::to_string(tr.lower));
    if (tr.a < 0.0) return in.fail("the A coefficient must be 0 or more, not " + shortest(tr.a));
    tr.freq_ghz = fourth_value_frequency(line.substr(0, record_chars));
    tr.line = in.number();
    mol.lines.push_back(tr);
    last_transition = line;
  }

  // A last transition line without its newline that ends just after one
  // of the values read (the first four) may have been cut inside it.
  std::size_t count = 0;
  const std::string_view last = last_value(last_transition, count);
  if (warnings != nullptr && text.back() != '\n' && last_transition.size() <= record_chars &&
      count <= 4 && !last.empty() && last.data() + last.size() == text.data() + text.size())
    warnings->push_back({mol.lines.back().line,
                         "the file ends in this line, without a newline, just after " +
                             quoted(last) + "; if the file was cut short, that value is wrong"});
  return true;
}

}  // namespace molfile
