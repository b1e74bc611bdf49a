#include "rotdiag/measured_file.hpp"

#include <cmath>
#include <optional>

#include "cmdline/csv_reader.hpp"
#include "cmdline/number.hpp"
#include "cmdline/number_text.hpp"
#include "rotdiag/line_match.hpp"

namespace rotdiag {

namespace {

// Where each known column stands in the header.
struct Columns {
  std::optional<std::size_t> label, upper, lower, freq_ghz, w_kkms, sigma_kkms;
  std::size_t count = 0;
};

bool fail(molfile::ReadError& err, int line, std::string what) {
  err.line = line;
  err.what = std::move(what);
  return false;
}

bool read_header(const std::vector<std::string>& fields, int line, Columns& c,
                 molfile::ReadError& err) {
  c.count = fields.size();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::optional<std::size_t>* slot = nullptr;
    const std::string& name = fields[i];
    if (name == "label") slot = &c.label;
    else if (name == "upper") slot = &c.upper;
    else if (name == "lower") slot = &c.lower;
    else if (name == "freq_ghz") slot = &c.freq_ghz;
    else if (name == "w_kkms") slot = &c.w_kkms;
    else if (name == "sigma_kkms") slot = &c.sigma_kkms;
    if (slot == nullptr) continue;
    if (*slot) return fail(err, line, "the header names the column " + name + " twice");
    *slot = i;
  }
  if (!c.w_kkms) return fail(err, line, "the header names no w_kkms column");
  if (c.upper.has_value() != c.lower.has_value())
    return fail(err, line, "the header names " + std::string(c.upper ? "upper" : "lower") +
                               " without " + (c.upper ? "lower" : "upper"));
  if (!c.label && !c.upper && !c.freq_ghz)
    return fail(err, line,
                "the header names no column for the lines: label, upper and lower, or freq_ghz");
  return true;
}

std::string field_name(const Columns& c, std::size_t i) {
  if (c.label == i) return "label";
  if (c.upper == i) return "upper";
  if (c.lower == i) return "lower";
  if (c.freq_ghz == i) return "freq_ghz";
  if (c.w_kkms == i) return "w_kkms";
  return "sigma_kkms";
}

// A number field; false with `what` set when it does not read as one.
bool number_field(const Columns& c, const std::vector<std::string>& fields, std::size_t i,
                  double& v, std::string& what) {
  if (cmdline::parse_number(fields[i], v)) {
    v += 0.0;  // no negative zero
    return true;
  }
  what = field_name(c, i) + " \"" + fields[i] + "\" is not a number";
  return false;
}

bool level_field(const Columns& c, const std::vector<std::string>& fields, std::size_t i, int& n,
                 std::string& what) {
  double v = 0.0;
  if (!number_field(c, fields, i, v, what)) return false;
  if (!(v >= 1.0 && v <= 1e9) || v != std::floor(v)) {
    what = field_name(c, i) + " \"" + fields[i] + "\" is not a level number (1, 2, ...)";
    return false;
  }
  n = static_cast<int>(v);
  return true;
}

// The model line a row names.
bool find_line(const Columns& c, const std::vector<std::string>& fields,
               const molfile::Model& model, double match_mhz, std::size_t& index,
               std::string& what) {
  if (c.label && !fields[*c.label].empty())
    return find_by_label(model, fields[*c.label], index, what);
  if (c.upper && (!cmdline::blank_value(fields[*c.upper]) ||
                  !cmdline::blank_value(fields[*c.lower]))) {
    int upper = 0, lower = 0;
    if (!level_field(c, fields, *c.upper, upper, what) ||
        !level_field(c, fields, *c.lower, lower, what))
      return false;
    return find_by_levels(model, upper, lower, index, what);
  }
  if (c.freq_ghz && !cmdline::blank_value(fields[*c.freq_ghz])) {
    double f = 0.0;
    if (!number_field(c, fields, *c.freq_ghz, f, what)) return false;
    return find_by_frequency(model, f, match_mhz, index, what);
  }
  what = "the row names no line (its label, upper and lower, and freq_ghz are blank)";
  return false;
}

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v);
  return s;
}

}  // namespace

bool read_measured(std::string_view text, const molfile::Model& model, double match_mhz,
                   MeasuredFile& out, molfile::ReadError& err) {
  out = MeasuredFile{};
  Columns columns;
  bool have_header = false;
  std::vector<std::string> fields;
  std::vector<int> row_of_line(model.lines.size(), 0);
  int first_with_sigma = 0, first_without_sigma = 0;
  std::string what;
  cmdline::CsvReader reader(text);
  for (;;) {
    const cmdline::CsvReader::Next next = reader.next(fields, what);
    if (next == cmdline::CsvReader::Next::end) break;
    const int number = reader.line();
    if (next == cmdline::CsvReader::Next::bad) return fail(err, number, what);
    if (!have_header) {
      if (!read_header(fields, number, columns, err)) return false;
      have_header = true;
      continue;
    }
    if (fields.size() != columns.count)
      return fail(err, number, std::to_string(fields.size()) + " fields where the header has " +
                                   std::to_string(columns.count));
    if (cmdline::blank_value(fields[*columns.w_kkms])) {
      out.notes.push_back({number, "w_kkms is blank: the row is passed over"});
      continue;
    }
    Measurement m;
    m.row = number;
    if (!find_line(columns, fields, model, match_mhz, m.line, what)) return fail(err, number, what);
    if (row_of_line[m.line] != 0)
      return fail(err, number, "the line \"" + model.lines[m.line].label +
                                   "\" is measured already on line " +
                                   std::to_string(row_of_line[m.line]));
    row_of_line[m.line] = number;
    if (!(model.lines[m.line].a > 0.0))
      return fail(err, number, "the line \"" + model.lines[m.line].label +
                                   "\" has A = 0 in the molecule's file: it does not radiate");
    if (!number_field(columns, fields, *columns.w_kkms, m.w_kkms, what))
      return fail(err, number, what);
    const bool sigma_given =
        columns.sigma_kkms && !cmdline::blank_value(fields[*columns.sigma_kkms]);
    if (sigma_given) {
      if (!number_field(columns, fields, *columns.sigma_kkms, m.sigma_kkms, what))
        return fail(err, number, what);
      if (!(m.sigma_kkms > 0.0))
        return fail(err, number, "sigma_kkms " + fields[*columns.sigma_kkms] + " is not above 0");
      if (first_with_sigma == 0) first_with_sigma = number;
    } else if (first_without_sigma == 0) {
      first_without_sigma = number;
    }
    if (first_with_sigma != 0 && first_without_sigma != 0) {
      const int later = std::max(first_with_sigma, first_without_sigma);
      return fail(err, later,
                  later == first_without_sigma
                      ? "sigma_kkms is blank here but given on line " +
                            std::to_string(first_with_sigma) + ": give every line's or none"
                      : "sigma_kkms is given here but blank on line " +
                            std::to_string(first_without_sigma) + ": give every line's or none");
    }
    out.lines.push_back(m);
  }
  if (!have_header) return fail(err, 0, "the file holds no header row and no measured line");
  if (out.lines.empty())
    return fail(err, 0, "the file holds no measured line (no row with w_kkms)");
  out.with_sigma = first_with_sigma != 0;
  if (!out.with_sigma) {
    for (const Measurement& m : out.lines) {
      if (m.w_kkms <= 0.0)
        return fail(err, m.row, "w_kkms " + shortest(m.w_kkms) +
                                    " is not above 0 and has no sigma_kkms: without a sigma "
                                    "such a line cannot be weighed");
    }
  }
  return true;
}

}  // namespace rotdiag
