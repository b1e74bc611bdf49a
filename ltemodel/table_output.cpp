/*
 * Lays out results as text and hands the finished lines one by one to a RecordSink. The
 * constructor first measures the labels and frequencies of the whole line list, so that headings
 * and rows share their widths. The calls then go either partition_head and partition_row, or
 * begin_block and line_row for the rows of that block. Numbers pass through local wrappers that
 * drop the sign of a zero before padding is added.
 */
#include "ltemodel/table_output.hpp"

#include <array>

#include "cmdline/number_text.hpp"

namespace ltemodel {

using cmdline::append_right;

namespace {

// A number that rounds to zero is written without a sign: "0.00", never
// "-0.00" (a negative value too small for the digits shown, or -0).
void drop_sign_of_zero(std::string& out, std::size_t from) {
  if (from >= out.size() || out[from] != '-') return;
  // The scan stops at 'e', so that the digits of an exponent cannot make a zero look like another
  // number. "-0.00" loses its sign, while "-0.01" keeps it because of the 1.
  for (std::size_t i = from + 1; i < out.size() && out[i] != 'e'; ++i)
    if (out[i] >= '1' && out[i] <= '9') return;
  out.erase(from, 1);
}

// This wrapper and the two below share their names with the cmdline functions, so the inner call
// must stay qualified or it would call itself. `from` marks where the number starts, since `out`
// may already hold text, as row_ does in partition_row.
void append_shortest(std::string& out, double v) {
  const std::size_t from = out.size();
  cmdline::append_shortest(out, v);
  drop_sign_of_zero(out, from);
}
void append_significant(std::string& out, double v, int digits) {
  const std::size_t from = out.size();
  cmdline::append_significant(out, v, digits);
  drop_sign_of_zero(out, from);
}
void append_fixed(std::string& out, double v, int decimals) {
  const std::size_t from = out.size();
  cmdline::append_fixed(out, v, decimals);
  drop_sign_of_zero(out, from);
}

// The columns after the line's label.
struct Column {
  const char* name;
  const char* unit;
  // Characters the column takes, left padding included. The width of the frequency entry is not
  // used for layout: freq_width_ stands in for it.
  std::size_t width;
};

constexpr std::array<Column, 6> thin_columns = {{
    {"freq", "GHz", 12},
    {"E_u", "K", 10},
    {"g_u", "", 6},
    {"A_ul", "s-1", 11},
    {"pop_u", "N_u/N", 11},
    {"N_u/W", "cm-2/(K km/s)", 15},
}};
// line_row fills these columns by position, so their order must match its `values` array.
constexpr std::array<Column, 4> column_columns = {{
    {"tau", "peak", 11},
    {"T_R", "K", 11},
    {"W", "K km/s", 11},
    {"flux", "erg/s/cm2/sr", 14},
}};

// Significant digits of the quantities shown.
constexpr int digits = 4;

// A frequency in GHz with the decimals its file's digits carry (4 where
// the file writes none: worked out from the energies).
constexpr int computed_freq_decimals = 4;
void append_frequency(std::string& out, const molfile::ModelLine& line) {
  append_fixed(out, line.freq_hz / 1e9,
               line.freq_decimals < 0 ? computed_freq_decimals : line.freq_decimals);
}

void head_line(RecordSink& sink, const char* name, const std::string& value) {
  std::string s = name;
  // The name must have at most 6 characters: the subtraction is unsigned and would wrap for a
  // longer one.
  s.append(6 - s.size(), ' ');
  sink.record(s + value);
}

std::string number_with_unit(double v, const char* unit) {
  std::string s;
  append_shortest(s, v);
  return s + " " + unit;
}

}  // namespace

// The widths only grow from their starting values, 4 (the length of "line") and 12. Rows given to
// line_row must come from this same list, because a longer label would make the unsigned padding
// there wrap.
TableWriter::TableWriter(RunDescription run, const std::vector<const molfile::ModelLine*>& lines,
                         RecordSink& sink)
    : run_(std::move(run)), sink_(sink) {
  std::string freq;
  for (const molfile::ModelLine* line : lines) {
    if (line->label.size() > label_width_) label_width_ = line->label.size();
    freq.clear();
    append_frequency(freq, *line);
    // The 2 keeps a gap between label and number: a frequency of 11 characters widens the column
    // from 12 to 13.
    if (freq.size() + 2 > freq_width_) freq_width_ = freq.size() + 2;
  }
}

void TableWriter::partition_head() {
  head_line(sink_, "File", run_.file);
  sink_.record("");
  sink_.record("       Tex  Q");
  sink_.record("         K");
}

void TableWriter::partition_row(double tex, double q) {
  row_.clear();
  std::string t;
  append_shortest(t, tex);
  // The width of 10 and the two blanks after it match the hand-spaced headings in partition_head.
  append_right(row_, t, 10);
  row_ += "  ";
  append_shortest(row_, q);
  sink_.record(row_);
}

void TableWriter::begin_block(double tex, std::optional<double> column, double q) {
  if (!first_block_) sink_.record("");
  first_block_ = false;
  head_line(sink_, "File", run_.file);
  head_line(sink_, "Tex", number_with_unit(tex, "K"));
  head_line(sink_, "Tbg", number_with_unit(run_.background_k, "K"));
  // N is shown when `column` has a value, but the tau to flux columns follow run_.with_column, so
  // the caller must keep the two in step.
  if (column) head_line(sink_, "N", number_with_unit(*column, "cm-2"));
  head_line(sink_, "dv", number_with_unit(run_.width_kms, "km/s (FWHM)"));
  std::string qs;
  append_shortest(qs, q);
  head_line(sink_, "Q", qs);
  sink_.record("");

  std::string names = "line";
  names.append(label_width_ - 4, ' ');
  std::string units(label_width_, ' ');
  const auto add = [&](const Column& c) {
    // Compared by address, so `c` must be the array's own element. With a copy the test would
    // fail, and the heading would no longer line up with rows that use freq_width_.
    const std::size_t width = &c == &thin_columns[0] ? freq_width_ : c.width;
    append_right(names, c.name, width);
    append_right(units, c.unit, width);
  };
  for (const Column& c : thin_columns) add(c);
  if (run_.with_column)
    for (const Column& c : column_columns) add(c);
  sink_.record(names);
  const auto end = units.find_last_not_of(' ');
  units.resize(end == std::string::npos ? 0 : end + 1);
  sink_.record(units);
}

void TableWriter::line_row(const LineRow& row) {
  const molfile::ModelLine& line = *row.line;
  const lte::LineResult& result = row.result;
  row_.assign(line.label);
  row_.append(label_width_ - line.label.size(), ' ');
  std::string s;
  // Empties `s` after padding it into the row, so each value must be put before the next one is
  // appended.
  const auto put = [&](std::size_t width) {
    append_right(row_, s, width);
    s.clear();
  };
  append_frequency(s, line);
  put(freq_width_);
  append_fixed(s, line.eu_k, 2);
  put(thin_columns[1].width);
  append_shortest(s, line.gu);
  put(thin_columns[2].width);
  append_significant(s, line.a, digits);
  put(thin_columns[3].width);
  append_significant(s, result.pop_u, digits);
  put(thin_columns[4].width);
  if (line.a > 0)
    append_significant(s, row.nu_per_w, digits);
  else
    s.push_back('-');  // a line that does not radiate has no N_u per unit W
  put(thin_columns[5].width);
  if (run_.with_column) {
    const double values[4] = {result.tau, result.tr_k, result.w_kkms, result.flux_cgs};
    for (std::size_t i = 0; i < 4; ++i) {
      append_significant(s, values[i], digits);
      put(column_columns[i].width);
    }
  }
  sink_.record(row_);
}

}  // namespace ltemodel
