/*
 * Turns the text of a partition-function table into ascending temperatures and their Q values. The
 * first line that is neither blank nor a comment decides the layout, and the reader for that
 * layout then goes through the text again from the top. The two layouts with tags gather points
 * from a single matching row and share one last step that sorts, checks and converts them, while
 * the plain layout checks each row as it comes. The caller's table is assigned only after the
 * checks have passed, and a failure fills in the error instead.
 */
#include "molfile/partition_table.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "molfile/data_file_values.hpp"
#include "molfile/numbers.hpp"

namespace molfile {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the same characters, not a copy, so it lasts only as long as they do.
std::string_view trimmed(std::string_view s) noexcept {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A line that holds nothing to read: blank, or a comment.
bool is_skipped(std::string_view line) noexcept {
  const std::string_view t = trimmed(line);
  return t.empty() || t.front() == '#';
}

// These marks have to be caught before parse_real, whose grammar has no words and would report
// them as syntax errors. The match is exact: "Nan" or "--" is not a missing value and ends in an
// error.
bool is_missing(std::string_view value) noexcept {
  return value == "nan" || value == "NaN" || value == "NAN" || value == "---";
}

// A temperature as a message shows it: 9.375, 300.
std::string kelvin(double t) {
  char buf[32];
  // to_chars writes the shortest text that reads back as the same double, which fits in 32
  // characters. It adds no terminating null, so the string is built up to r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, t);
  return std::string(buf, r.ptr) + " K";
}

std::string tag_text(int tag) { return "tag " + std::to_string(tag); }

// One value of a row: its temperature, log10 Q as written, and where it
// stands.
struct Point {
  // Points are gathered in column order, which may be descending; finish() puts them in order of
  // t.
  double t = 0;
  double log_q = 0;
  double q = 0;  // Q as written where the column holds Q itself; 0 where it holds log10 Q
};

// What a header cell of a '|' table names: no temperature, log10 Q at T
// ("lg(Q(300))", "log(Q(300))", "log10(Q(300))"), Q itself ("Q(300)"), or
// a Q(T) in some other form.
enum class Heading { none, log_q, q, unknown };

class TableReader {
 public:
  TableReader(std::string_view text, int tag, PartitionTable& out, ReadError& err)
      : text_(text), tag_(tag), out_(out), err_(err) {}

  // Only the first line with content is examined. The '|' test comes first, so a line with a bar
  // is never tried as a JPL row. Each layout reader starts its own cursor, so the line that
  // decided the layout is read again as data or as the header.
  bool read() {
    RecordCursor lines(text_);
    std::string_view line;
    while (lines.next(line)) {
      if (is_skipped(line)) continue;
      if (line.find('|') != std::string_view::npos) return read_cdms();
      if (looks_like_jpl_row(line)) return read_jpl();
      return read_plain();
    }
    return fail(0, "the partition table holds no row");
  }

 private:
  bool fail(int line, std::string what) {
    err_.line = line;
    err_.what = std::move(what);
    return false;
  }

  // JPL species directory (catdir.cat): columns 1-6 the tag, 8-20 the
  // name, 21-26 the number of lines, then seven F7.4 from column 27:
  // log10 Q at 300, 225, 150, 75, 37.5, 18.75 and 9.375 K.
  static constexpr double jpl_t[] = {300.0, 225.0, 150.0, 75.0, 37.5, 18.75, 9.375};
  // Offsets count from 0 while the messages count columns from 1, so column 27 is offset 26 here.
  static constexpr std::size_t jpl_q_first = 26;
  static constexpr std::size_t jpl_q_width = 7;
  static constexpr std::size_t jpl_name_first = 7;
  static constexpr std::size_t jpl_name_width = 13;

  static std::string_view columns(std::string_view line, std::size_t first, std::size_t width) {
    // substr throws when it starts past the end, so a short line gives an empty field instead; a
    // field cut off by the line's end comes back shortened.
    return first >= line.size() ? std::string_view{} : line.substr(first, width);
  }

  // Both fields must fit, which keeps plain rows out: "300 108.9" has "300 10" in its first six
  // columns, which is no integer, and a widely spaced row that passes that test still fails if
  // nothing stands in columns 27-33.
  static bool looks_like_jpl_row(std::string_view line) {
    int tag = 0;
    double q = 0;
    const std::string_view first_q = trimmed(columns(line, jpl_q_first, jpl_q_width));
    return parse_int(trimmed(columns(line, 0, 6)), tag) == NumberError::none &&
           (is_missing(first_q) || parse_real(first_q, q) == NumberError::none);
  }

  // The row of our tag: its line number, or a refusal for a second one.
  bool note_row(int number, int& row_line) {
    // A row_line of 0 means that no row has been found yet.
    if (row_line != 0)
      return fail(number, tag_text(tag_) + " has a second row here (the first is on line " +
                              std::to_string(row_line) + ")");
    row_line = number;
    return true;
  }

  bool read_jpl() {
    RecordCursor lines(text_);
    std::string_view line, row;
    int row_line = 0;
    while (lines.next(line)) {
      if (is_skipped(line)) continue;
      int tag = 0;
      // A line whose first six columns are not an integer is passed over like a row of another
      // species, not reported.
      if (parse_int(trimmed(columns(line, 0, 6)), tag) != NumberError::none || tag != tag_)
        continue;
      if (!note_row(lines.number(), row_line)) return false;
      // The search goes on to the last line instead of stopping here, so that a second row for the
      // tag is noticed.
      row = line;
    }
    const char* layout = "JPL species directory";
    if (row_line == 0) return fail(0, "no row for " + tag_text(tag_) + " in this " + layout);
    species_ = std::string(trimmed(columns(row, jpl_name_first, jpl_name_width)));
    std::vector<Point> points;
    for (std::size_t k = 0; k < std::size(jpl_t); ++k) {
      // For k = 2 (150 K) first is 26 + 2 * 7 = 40, shown in messages as columns 41-47.
      const std::size_t first = jpl_q_first + k * jpl_q_width;
      const std::string_view value = trimmed(columns(row, first, jpl_q_width));
      const std::string where = " (columns " + std::to_string(first + 1) + "-" +
                                std::to_string(first + jpl_q_width) + ")";
      // An empty field means the row is short or misaligned, so it is an error; a value left out
      // on purpose has to carry one of the marks that add_value() passes over.
      if (value.empty())
        return fail(row_line, "the row for " + tag_text(tag_) + " has no value for " +
                                  kelvin(jpl_t[k]) + where + "; it holds fewer values than its " +
                                  std::to_string(std::size(jpl_t)) + " temperatures");
      if (!add_value(row_line, value, jpl_t[k], where, points)) return false;
    }
    return finish(row_line, points, std::string(layout) + " (catdir.cat), " + tag_text(tag_));
  }

  // CDMS partition-function table: cells between '|', a header row naming
  // the tag column ("tag") and the temperatures ("lg(Q(300))").
  static void split_cells(std::string_view line, std::vector<std::string_view>& cells) {
    // Empty cells are kept, because cells are matched to the header by position: "a||b" gives
    // three cells, and a bar at the end of the line adds an empty last one.
    cells.clear();
    std::size_t start = 0;
    for (;;) {
      const std::size_t bar = line.find('|', start);
      cells.push_back(trimmed(line.substr(start, bar == std::string_view::npos ? std::string_view::npos
                                                                              : bar - start)));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
  }

  // The temperature a header cell names, the number in "Q(...)", and
  // whether the column holds Q or its logarithm.
  static Heading temperature_of(std::string_view cell, double& t) {
    // In "lg(Q(300))" the "Q(" is at 3 and the first ')' after it at 8, so the number is "300",
    // with "lg(" before it and ")" after it. The text on both sides then decides the kind of
    // column.
    const std::size_t open = cell.find("Q(");
    if (open == std::string_view::npos) return Heading::none;
    const std::size_t close = cell.find(')', open + 2);
    if (close == std::string_view::npos) return Heading::none;
    // Something like "Q(T)" holds no number, so the cell counts as an ordinary column and is
    // ignored.
    if (parse_real(trimmed(cell.substr(open + 2, close - open - 2)), t) != NumberError::none ||
        !(t > 0) || !std::isfinite(t))
      return Heading::none;
    const std::string_view before = trimmed(cell.substr(0, open));
    const std::string_view after = trimmed(cell.substr(close + 1));
    if (before.empty() && after.empty()) return Heading::q;
    if ((before == "lg(" || before == "log(" || before == "log10(") && after == ")")
      return Heading::log_q;
    // A form such as "ln(Q(300))" does name a temperature, but reading it as log10 would give
    // wrong values, so read_cdms() refuses the table instead of dropping the column.
    return Heading::unknown;
  }

  // The heading of the species' name: "molecule", "name" or "species".
  static bool is_species_heading(std::string_view cell) {
    std::string lower(cell);
    // tolower is undefined for negative values other than EOF, which a plain char may hold for
    // non-ASCII bytes; hence the cast to unsigned char.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower == "molecule" || lower == "name" || lower == "species";
  }

  static bool is_tag_name(std::string_view cell) {
    return cell.size() == 3 && (cell[0] == 't' || cell[0] == 'T') &&
           (cell[1] == 'a' || cell[1] == 'A') && (cell[2] == 'g' || cell[2] == 'G');
  }

  bool read_cdms() {
    RecordCursor lines(text_);
    std::string_view line;
    std::vector<std::string_view> cells;
    // The header: the first row.
    while (lines.next(line) && is_skipped(line)) {
    }
    // The loop above stopped with the header in `line`; read() has already seen such a line, so
    // there is one.
    const int header_line = lines.number();
    split_cells(line, cells);
    std::size_t tag_column = 0;
    bool have_tag = false;
    std::optional<std::size_t> species_column;
    // Ties a header cell's position to its temperature, so that temperature columns may stand in
    // any order and among unrelated ones.
    struct TColumn {
      std::size_t column;
      double t;
      bool log;
    };
    std::vector<TColumn> t_columns;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      double t = 0;
      // Only the first "tag" cell counts. A later one falls through to temperature_of(), which
      // finds no "Q(" in it, and is ignored. The species heading below works the same way.
      if (!have_tag && is_tag_name(cells[i])) {
        tag_column = i;
        have_tag = true;
        continue;
      }
      if (!species_column && is_species_heading(cells[i])) {
        species_column = i;
        continue;
      }
      const Heading h = temperature_of(cells[i], t);
      if (h == Heading::unknown)
        return fail(header_line, "the header cell " + quoted(cells[i]) +
                                     " of this '|' table is neither Q(T) nor lg(Q(T)) (log10)");
      if (h != Heading::none) t_columns.push_back({i, t, h == Heading::log_q});
    }
    if (!have_tag)
      return fail(header_line, "the header row of this '|' table names no \"tag\" column");
    if (t_columns.empty())
      return fail(header_line,
                  "the header row of this '|' table names no temperature (a cell such as lg(Q(300)))");

    std::string_view row;
    int row_line = 0;
    while (lines.next(line)) {
      if (is_skipped(line)) continue;
      split_cells(line, cells);
      int tag = 0;
      // A line too short to reach the tag column, or with something other than an integer there,
      // is skipped without an error.
      if (tag_column >= cells.size() || parse_int(cells[tag_column], tag) != NumberError::none ||
          tag != tag_)
        continue;
      if (!note_row(lines.number(), row_line)) return false;
      row = line;
    }
    const char* layout = "CDMS partition-function table";
    if (row_line == 0) return fail(0, "no row for " + tag_text(tag_) + " in this " + layout);
    // `cells` holds the pieces of the last line read by now, not those of the row that matched, so
    // the row is split again.
    split_cells(row, cells);
    if (species_column && *species_column < cells.size())
      species_ = std::string(cells[*species_column]);
    std::vector<Point> points;
    for (const auto& [column, t, log] : t_columns) {
      // A row that ends early is refused, since its values may belong to other columns.
      if (column >= cells.size())
        return fail(row_line, "the row for " + tag_text(tag_) + " ends before its value for " +
                                  kelvin(t) + "; it holds fewer values than the header's " +
                                  std::to_string(t_columns.size()) + " temperatures");
      const std::string_view value = cells[column];
      // Unlike in the JPL layout, an empty cell is just a missing value: the bars still fix the
      // position of the others.
      if (value.empty()) continue;
      if (!(log ? add_value(row_line, value, t, "", points) : add_q(row_line, value, t, points)))
        return false;
    }
    return finish(row_line, points, std::string(layout) + ", " + tag_text(tag_));
  }

  // A value of log10 Q at `t` into `points`; a missing one (nan, ---) is
  // passed over.
  bool add_value(int line, std::string_view value, double t, const std::string& where,
                 std::vector<Point>& points) {
    if (is_missing(value)) return true;
    double log_q = 0;
    if (parse_real(value, log_q) != NumberError::none)
      return fail(line, "cannot read log10 Q at " + kelvin(t) + " " + quoted(value) + where +
                            " of " + tag_text(tag_) + " as a number");
    // q stays 0, which tells finish() to compute Q from the logarithm.
    points.push_back({t, log_q});
    return true;
  }

  // A value of Q itself at `t` into `points`; a missing one is passed
  // over.
  bool add_q(int line, std::string_view value, double t, std::vector<Point>& points) {
    if (is_missing(value)) return true;
    double q = 0;
    if (parse_real(value, q) != NumberError::none)
      return fail(line, "cannot read Q at " + kelvin(t) + " " + quoted(value) + " of " +
                            tag_text(tag_) + " as a number");
    // Checked before the logarithm is taken, which has no finite value for 0 or below.
    if (!(q > 0))
      return fail(line, "Q " + quoted(value) + " at " + kelvin(t) + " of " + tag_text(tag_) +
                            " is not above 0");
    // Both forms are kept: the logarithm lets finish() compare columns of either kind, and Q as
    // written is stored without a detour through log10 and back that could change its last digits.
    points.push_back({t, std::log10(q), q});
    return true;
  }

  // The values of a JPL or CDMS row, ascending in T, into the table.
  bool finish(int line, std::vector<Point>& points, std::string source) {
    // Reached when each value in the row was marked missing or, in a CDMS row, left empty.
    if (points.empty()) return fail(line, "the row for " + tag_text(tag_) + " holds no value of Q");
    // The checks below compare neighbours only, so they need this order; the JPL columns run from
    // 300 K downwards.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.t < b.t; });
    for (std::size_t i = 1; i < points.size(); ++i) {
      // A CDMS header with both "Q(300)" and "lg(Q(300))" leads here if the row fills both cells.
      if (points[i].t == points[i - 1].t)
        return fail(line, "the row for " + tag_text(tag_) + " holds two values for " +
                              kelvin(points[i].t));
      // Equal neighbours pass, so a constant Q is accepted.
      if (points[i].log_q < points[i - 1].log_q)
        return fail(line, "Q of " + tag_text(tag_) + " does not increase with T: log10 Q is " +
                              number_text(points[i - 1].log_q) + " at " + kelvin(points[i - 1].t) +
                              " but " + number_text(points[i].log_q) + " at " +
                              kelvin(points[i].t) + " (is the row misaligned?)");
    }
    PartitionTable table;
    for (const Point& p : points) {
      // A log_q of 2 gives 100. One of 400 gives infinity and one of -400 gives 0, and both are
      // refused by the next test.
      const double q = p.q > 0 ? p.q : std::pow(10.0, p.log_q);
      if (!(q > 0) || !std::isfinite(q))
        return fail(line, "log10 Q " + number_text(p.log_q) + " at " + kelvin(p.t) + " of " +
                              tag_text(tag_) + " gives a Q " +
                              (q > 0 ? "too large to hold" : "of 0"));
      table.t_k.push_back(p.t);
      table.q.push_back(q);
    }
    table.source = std::move(source);
    table.species = species_;
    // The only assignment to the caller's table for JPL and CDMS rows; the failures above return
    // before it and leave the old contents in place.
    out_ = std::move(table);
    return true;
  }

  static std::string number_text(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }

  // A plain table: "T Q" on each line, T rising; '#' starts a comment.
  bool read_plain() {
    RecordCursor lines(text_);
    std::string_view line;
    PartitionTable table;
    int last_line = 0;
    while (lines.next(line)) {
      // The comment is cut before the values are counted, so "300 108.9 # note" still holds two.
      const std::size_t hash = line.find('#');
      if (hash != std::string_view::npos) line = line.substr(0, hash);
      // Three slots are enough: a third value already proves the row wrong, and the rest of the
      // line is not split.
      std::string_view values[3];
      std::size_t n = 0;
      std::size_t i = 0;
      while (n < 3) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        values[n++] = line.substr(start, i - start);
      }
      if (n == 0) continue;
      const int number = lines.number();
      if (n != 2)
        return fail(number, std::string("a row of a plain partition table holds T and Q; this one ") +
                                (n == 1 ? "holds one value" : "holds more than two"));
      double t = 0, q = 0;
      if (parse_real(values[0], t) != NumberError::none)
        return fail(number, "cannot read the temperature " + quoted(values[0]) + " as a number");
      if (parse_real(values[1], q) != NumberError::none)
        return fail(number, "cannot read Q " + quoted(values[1]) + " as a number");
      // Written as !(t > 0) so that a NaN would be refused too.
      if (!(t > 0)) return fail(number, "the temperature " + quoted(values[0]) + " is not above 0");
      if (!(q > 0)) return fail(number, "Q " + quoted(values[1]) + " is not above 0");
      if (!table.t_k.empty()) {
        // An equal temperature is refused as well, since a repeated T would make a segment of zero
        // width for interpolation in log T. Q may repeat, as the test below shows.
        if (!(t > table.t_k.back()))
          return fail(number, "the temperature " + kelvin(t) + " is not above " +
                                  kelvin(table.t_k.back()) + " of line " +
                                  std::to_string(last_line) +
                                  "; a plain table lists T increasing");
        if (q < table.q.back())
          return fail(number, "Q " + number_text(q) + " at " + kelvin(t) + " is below " +
                                  number_text(table.q.back()) + " at " + kelvin(table.t_k.back()) +
                                  "; Q must not fall as T rises");
      }
      table.t_k.push_back(t);
      table.q.push_back(q);
      last_line = number;
    }
    // No rows at all cannot occur here: read() chose this layout because of a line with content,
    // which either became a row or was refused.
    if (table.t_k.size() == 1)
      return fail(last_line, "a plain partition table needs at least two rows (T and Q), to follow "
                             "Q with T; this one holds one");
    // species is left empty, as this layout has no name to give.
    table.source = "plain table of T and Q";
    out_ = std::move(table);
    return true;
  }

  // A view of the caller's text, which must outlive the reader; out_ and err_ likewise refer to
  // the caller's objects.
  std::string_view text_;
  int tag_;
  PartitionTable& out_;
  ReadError& err_;
  // Set by the JPL and CDMS readers before they call finish(), which copies it into the table.
  std::string species_;  // the row's name of the species
};

}  // namespace

bool read_partition_table(std::string_view text, int tag, PartitionTable& out, ReadError& err) {
  return TableReader(text, tag < 0 ? -tag : tag, out, err).read();
}

}  // namespace molfile
