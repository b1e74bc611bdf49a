/*
 * Turns the text of a measured CSV file into rows tied to lines of a molecule's model.
 * read_measured takes the first record as the header, which read_header maps to column positions,
 * then ties each row to one line through find_line or to a window of lines through read_window.
 * After the last row check_windows compares the rows with one another. The first error ends the
 * reading: the row helpers put a sentence in what, fail adds the line number, and false goes back
 * to the caller.
 */
#include "rotdiag/measured_file.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "cmdline/csv_reader.hpp"
#include "cmdline/number.hpp"
#include "cmdline/number_text.hpp"
#include "lte/velocity.hpp"
#include "lte/window_integral.hpp"
#include "physics/constants.hpp"
#include "rotdiag/fit_result.hpp"
#include "rotdiag/line_match.hpp"

namespace rotdiag {

namespace {

// Where each known column stands in the header.
struct Columns {
  // Positions count from 0; an empty optional means that the header lacks the column.
  std::optional<std::size_t> label, upper, lower, freq_ghz, w_kkms, sigma_kkms;
  std::optional<std::size_t> fmin_ghz, fmax_ghz, vmin_kms, vmax_kms, rest_ghz;
  // The number of header fields, unknown names included, which every row has to match.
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
    else if (name == "fmin_ghz") slot = &c.fmin_ghz;
    else if (name == "fmax_ghz") slot = &c.fmax_ghz;
    else if (name == "vmin_kms") slot = &c.vmin_kms;
    else if (name == "vmax_kms") slot = &c.vmax_kms;
    else if (name == "rest_ghz") slot = &c.rest_ghz;
    // An unknown column is passed over but still counts in c.count, so extra columns do no harm.
    if (slot == nullptr) continue;
    if (*slot) return fail(err, line, "the header names the column " + name + " twice");
    *slot = i;
  }
  if (!c.w_kkms) return fail(err, line, "the header names no w_kkms column");
  // Half a pair is refused here and below, so later code may test one column of a pair and then
  // read both.
  if (c.upper.has_value() != c.lower.has_value())
    return fail(err, line, "the header names " + std::string(c.upper ? "upper" : "lower") +
                               " without " + (c.upper ? "lower" : "upper"));
  if (c.fmin_ghz.has_value() != c.fmax_ghz.has_value())
    return fail(err, line, "the header names " + std::string(c.fmin_ghz ? "fmin_ghz" : "fmax_ghz") +
                               " without " + (c.fmin_ghz ? "fmax_ghz" : "fmin_ghz"));
  if (c.vmin_kms.has_value() != c.vmax_kms.has_value())
    return fail(err, line, "the header names " + std::string(c.vmin_kms ? "vmin_kms" : "vmax_kms") +
                               " without " + (c.vmin_kms ? "vmax_kms" : "vmin_kms"));
  // One column of each pair is enough to test, since the checks above make the other present too.
  // rest_ghz does not count, as it names no line by itself.
  if (!c.label && !c.upper && !c.freq_ghz && !c.fmin_ghz && !c.vmin_kms)
    return fail(err, line,
                "the header names no column for the lines: label, upper and lower, freq_ghz, "
                "fmin_ghz and fmax_ghz, or vmin_kms and vmax_kms");
  return true;
}

// An empty optional never equals a position, so columns that are absent are skipped. What is left
// at the end is sigma_kkms, so i must be the position of a known column.
std::string field_name(const Columns& c, std::size_t i) {
  if (c.label == i) return "label";
  if (c.upper == i) return "upper";
  if (c.lower == i) return "lower";
  if (c.freq_ghz == i) return "freq_ghz";
  if (c.w_kkms == i) return "w_kkms";
  if (c.fmin_ghz == i) return "fmin_ghz";
  if (c.fmax_ghz == i) return "fmax_ghz";
  if (c.vmin_kms == i) return "vmin_kms";
  if (c.vmax_kms == i) return "vmax_kms";
  if (c.rest_ghz == i) return "rest_ghz";
  return "sigma_kkms";
}

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v);
  return s;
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
  // Written as a negated range so that NaN fails too. The upper bound keeps the cast to int within
  // range; 2.0 passes as 2, while 2.5 is refused.
  if (!(v >= 1.0 && v <= 1e9) || v != std::floor(v)) {
    what = field_name(c, i) + " \"" + fields[i] + "\" is not a level number (1, 2, ...)";
    return false;
  }
  n = static_cast<int>(v);
  return true;
}

// The model line a row names.
bool find_line(const Columns& c, const std::vector<std::string>& fields,
               const LineIndex& model, double match_mhz, std::size_t& index, std::string& what) {
  // The first filled way of naming decides: label, then levels, then frequency. A label that fits
  // no line is an error even when the row also gives a frequency.
  if (c.label && !fields[*c.label].empty())
    return find_by_label(model, fields[*c.label], index, what);
  // One filled level is enough to choose this way, and then both fields are read.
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

// False for a column the header lacks as well as for a blank field; the order of the test keeps an
// empty optional from being read.
bool filled(const std::optional<std::size_t>& column, const std::vector<std::string>& fields) {
  return column && !cmdline::blank_value(fields[*column]);
}

// Whether the row names a window (either edge given).
bool names_window(const Columns& c, const std::vector<std::string>& fields) {
  return filled(c.fmin_ghz, fields) || filled(c.fmax_ghz, fields) ||
         filled(c.vmin_kms, fields) || filled(c.vmax_kms, fields);
}

// The window a row names, its lines and their measure in it.
bool read_window(const Columns& c, const std::vector<std::string>& fields,
                 const LineIndex& index, const WindowSettings& settings, Group& g,
                 std::string& what) {
  constexpr double c_kms = phys::si::light_speed_kms;
  const bool by_frequency = filled(c.fmin_ghz, fields) || filled(c.fmax_ghz, fields);
  const bool by_velocity = filled(c.vmin_kms, fields) || filled(c.vmax_kms, fields);
  if (by_frequency && by_velocity) {
    what = "the row gives a window both in frequency and in velocity: give one";
    return false;
  }
  // The row's own rest_ghz, when filled, takes the place of the setting for this row.
  double rest_ghz = settings.rest_ghz;
  if (filled(c.rest_ghz, fields)) {
    if (!number_field(c, fields, *c.rest_ghz, rest_ghz, what)) return false;
    if (!(rest_ghz > 0.0 && std::isfinite(rest_ghz))) {
      what = "rest_ghz " + fields[*c.rest_ghz] + " is not above 0";
      return false;
    }
  }
  // The caller has checked names_window, so when the window is not in frequency it is in velocity.
  // read_header has made sure that both columns of the pair exist, which lets them be read below.
  const std::optional<std::size_t> lo_column = by_frequency ? c.fmin_ghz : c.vmin_kms;
  const std::optional<std::size_t> hi_column = by_frequency ? c.fmax_ghz : c.vmax_kms;
  for (const std::optional<std::size_t>& column : {lo_column, hi_column})
    if (cmdline::blank_value(fields[*column])) {
      what = field_name(c, *column) + " is blank: a window needs both its edges";
      return false;
    }
  double lo = 0.0, hi = 0.0;
  if (!number_field(c, fields, *lo_column, lo, what) ||
      !number_field(c, fields, *hi_column, hi, what))
    return false;
  // The negated comparison refuses equal edges and NaN along with edges in the wrong order.
  if (!(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
    what = field_name(c, *lo_column) + " " + fields[*lo_column] + " is not below " +
           field_name(c, *hi_column) + " " + fields[*hi_column];
    return false;
  }
  std::string name;
  if (by_frequency) {
    if (!(lo > 0.0)) {
      what = "fmin_ghz " + fields[*lo_column] + " is not above 0";
      return false;
    }
    g.window.lo_hz = lo * 1e9;
    g.window.hi_hz = hi * 1e9;
    // Without a rest frequency the middle of the window serves: 230 to 232 GHz gives 231 GHz.
    g.window.reference_hz = rest_ghz > 0.0 ? rest_ghz * 1e9 : 0.5 * (g.window.lo_hz + g.window.hi_hz);
    name = shortest(lo) + " to " + shortest(hi) + " GHz";
  } else {
    if (!(rest_ghz > 0.0)) {
      what = "a window in velocity needs a rest frequency: a rest_ghz column or --rest";
      return false;
    }
    // Holds the lower frequency edge above 0, since in the radio convention a velocity of c gives
    // a frequency of 0.
    if (!(lo > -c_kms && hi < c_kms)) {
      what = "the window " + shortest(lo) + " to " + shortest(hi) +
             " km/s reaches the speed of light";
      return false;
    }
    // Radio convention: nu = nu_ref (1 - v/c); the higher velocity is the lower edge.
    g.window.reference_hz = rest_ghz * 1e9;
    // About 100 GHz, a window from -10 to 10 km/s shifts by 100 x 10 / 299792 = 0.0033 GHz each
    // way: hi gives 99.9967 GHz and lo gives 100.0033 GHz.
    g.window.lo_hz = lte::shifted_frequency(lte::VelocityConvention::radio, hi, rest_ghz * 1e9);
    g.window.hi_hz = lte::shifted_frequency(lte::VelocityConvention::radio, lo, rest_ghz * 1e9);
    name = shortest(lo) + " to " + shortest(hi) + " km/s about " + shortest(rest_ghz) + " GHz";
  }
  g.shown.label = c.label && !fields[*c.label].empty() ? fields[*c.label] : name;
  g.shown.freq_hz = g.window.reference_hz;
  // A window may hold several lines, so no single energy, weight or A is given for it here.
  g.shown.eu_k = not_known;
  g.shown.el_k = not_known;
  g.shown.gu = not_known;
  g.shown.a = not_known;

  // The lines: those whose centre lies in the window; with a width, also
  // those whose profile reaches into it.
  const molfile::Model& model = index.model();
  const auto& sorted = index.by_frequency();
  // How far a profile extends from its centre, as a fraction of the line's frequency. It is 0
  // without a width, and then the centre alone decides.
  const double reach = settings.width_kms > 0.0
                           ? lte::window_reach_fwhm * settings.width_kms / c_kms
                           : 0.0;
  // A first cut for the binary search. A line at nu reaches from nu (1 - reach) to nu (1 + reach),
  // so it touches the window only if nu is at least lo / (1 + reach) and at most hi / (1 - reach).
  // The cap of 0.5 keeps the second divisor well above 0.
  const double from_hz = g.window.lo_hz / (1.0 + reach);
  const double to_hz = g.window.hi_hz / (1.0 - std::min(reach, 0.5));
  bool holds_one = false;
  for (auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(from_hz, std::size_t{0}));
       it != sorted.end() && it->first <= to_hz; ++it) {
    const molfile::ModelLine& l = model.lines[it->second];
    if (!(l.a > 0.0)) continue;
    const bool inside = l.freq_hz >= g.window.lo_hz && l.freq_hz <= g.window.hi_hz;
    double measure = 0.0;
    if (settings.width_kms > 0.0) {
      const double fwhm_hz = settings.width_kms * l.freq_hz / c_kms;
      // The test proper, with the width in Hz taken at this line's own frequency.
      if (l.freq_hz < g.window.lo_hz - lte::window_reach_fwhm * fwhm_hz ||
          l.freq_hz > g.window.hi_hz + lte::window_reach_fwhm * fwhm_hz)
        continue;
      // With a width the line counts by its profile's share between the edges; without one it
      // counts in full (1.0) or not at all.
      measure = lte::profile_share(l.freq_hz, fwhm_hz, g.window.lo_hz, g.window.hi_hz);
    } else if (!inside) {
      continue;
    } else {
      measure = 1.0;
    }
    // A profile that merely reaches in from outside does not make a window valid: at least one
    // centre has to lie inside. This also ensures that a window accepted here has a line in its
    // list, which read_measured relies on when it takes the first.
    holds_one = holds_one || inside;
    g.lines.push_back(it->second);
    // The window has one velocity scale, c dnu / nu_ref, while a line's own is c dnu / nu. The
    // factor nu / nu_ref converts between them: a line at 110 GHz with a reference of 100 GHz gets
    // 1.1 times its share. lines and measure grow together, so one position serves both.
    g.measure.push_back(measure * l.freq_hz / g.window.reference_hz);
  }
  if (!holds_one) {
    what = "the window " + name + " holds no line of the molecule";
    // The nearest line, to help.
    const double mid = 0.5 * (g.window.lo_hz + g.window.hi_hz);
    // The number of lines stands for none found yet. Lines without a positive A are left out, as
    // they were above.
    std::size_t nearest = model.lines.size();
    for (const auto& [f, i] : sorted)
      if (model.lines[i].a > 0.0 &&
          (nearest == model.lines.size() ||
           std::fabs(f - mid) < std::fabs(model.lines[nearest].freq_hz - mid)))
        nearest = i;
    if (nearest < model.lines.size())
      what += " (the nearest, \"" + model.lines[nearest].label + "\", is at " +
              shortest(model.lines[nearest].freq_hz / 1e9) + " GHz)";
    return false;
  }
  return true;
}

// A W counted twice: windows that overlap, a window holding a line that
// a row names.  Told on the later of the two rows.
bool check_windows(const molfile::Model& model, const std::vector<Measurement>& rows,
                   const std::vector<int>& row_of_line, molfile::ReadError& err) {
  std::vector<const Measurement*> windows;
  for (const Measurement& m : rows)
    if (m.group) windows.push_back(&m);
  // In order of lower edge it is enough to compare neighbours: if each window ends before the next
  // begins, no two overlap.
  std::sort(windows.begin(), windows.end(), [](const Measurement* a, const Measurement* b) {
    return a->group->window.lo_hz < b->group->window.lo_hz;
  });
  for (std::size_t k = 0; k < windows.size(); ++k) {
    const Measurement& w = *windows[k];
    for (const std::size_t i : w.group->lines) {
      const molfile::ModelLine& l = model.lines[i];
      // 0 means that no row names this line by itself. A line whose centre lies outside the window
      // is let through, even when its profile reaches in.
      if (row_of_line[i] == 0 || l.freq_hz < w.group->window.lo_hz ||
          l.freq_hz > w.group->window.hi_hz)
        continue;
      if (w.row > row_of_line[i])
        return fail(err, w.row,
                    "the window \"" + w.group->shown.label + "\" holds the line \"" + l.label +
                        "\", measured on line " + std::to_string(row_of_line[i]) +
                        ": its W would be counted twice");
      return fail(err, row_of_line[i],
                  "the line \"" + l.label + "\" lies in the window \"" + w.group->shown.label +
                      "\" of line " + std::to_string(w.row) + ": its W would be counted twice");
    }
    // The comparison is strict, so windows that only share an edge are accepted.
    if (k + 1 < windows.size() &&
        windows[k + 1]->group->window.lo_hz < w.group->window.hi_hz) {
      const Measurement& next = *windows[k + 1];
      return fail(err, std::max(w.row, next.row),
                  "the window \"" + (w.row > next.row ? w.group : next.group)->shown.label +
                      "\" overlaps the window of line " + std::to_string(std::min(w.row, next.row)) +
                      ": what lies in both would be counted twice");
    }
  }
  return true;
}

}  // namespace

bool read_measured(std::string_view text, const molfile::Model& model, double match_mhz,
                   MeasuredFile& out, molfile::ReadError& err, const WindowSettings& windows) {
  const LineIndex index(model);
  // Whatever out held is dropped. After a failure it may hold the rows read so far, so it is of
  // use only when true comes back.
  out = MeasuredFile{};
  Columns columns;
  bool have_header = false;
  std::vector<std::string> fields;
  // For each model line, the file line of the row that names it, or 0. Lines reached through a
  // window are not entered, so check_windows can tell the two kinds of row apart.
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
    // This comes before the line is looked up, so a row with a blank W is noted and skipped even
    // if its label fits no line.
    if (cmdline::blank_value(fields[*columns.w_kkms])) {
      out.notes.push_back({number, "w_kkms is blank: the row is passed over"});
      continue;
    }
    Measurement m;
    m.row = number;
    if (names_window(columns, fields)) {
      auto group = std::make_shared<Group>();
      if (!read_window(columns, fields, index, windows, *group, what))
        return fail(err, number, what);
      // Taken before the move below, which empties group. For a window, line is just the first of
      // its lines in frequency order; the group carries the whole list.
      m.line = group->lines.front();
      m.group = std::move(group);
    } else {
      if (!find_line(columns, fields, index, match_mhz, m.line, what))
        return fail(err, number, what);
      if (row_of_line[m.line] != 0)
        return fail(err, number, "the line \"" + model.lines[m.line].label +
                                     "\" is measured already on line " +
                                     std::to_string(row_of_line[m.line]));
      row_of_line[m.line] = number;
      if (!(model.lines[m.line].a > 0.0))
        return fail(err, number, "the line \"" + model.lines[m.line].label +
                                     "\" has A = 0 in the molecule's file: it does not radiate");
    }
    if (!number_field(columns, fields, *columns.w_kkms, m.w_kkms, what))
      return fail(err, number, what);
    const bool sigma_given =
        columns.sigma_kkms && !cmdline::blank_value(fields[*columns.sigma_kkms]);
    if (sigma_given) {
      if (!number_field(columns, fields, *columns.sigma_kkms, m.sigma_kkms, what))
        return fail(err, number, what);
      // Sigma is a divisor in the fit's residuals, so 0 cannot be let in.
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
  if (!check_windows(model, out.lines, row_of_line, err)) return false;
  if (out.lines.empty())
    return fail(err, 0, "the file holds no measured line (no row with w_kkms)");
  // Mixtures have been refused by now, so one row with a sigma means that all the rows kept have
  // one.
  out.with_sigma = first_with_sigma != 0;
  if (!out.with_sigma) {
    for (const Measurement& m : out.lines) {
      // Without sigmas the fit compares ln W, which needs W above 0. With sigmas a W of 0 or less
      // is kept.
      if (m.w_kkms <= 0.0)
        return fail(err, m.row, "w_kkms " + shortest(m.w_kkms) +
                                    " is not above 0 and has no sigma_kkms: without a sigma "
                                    "such a line cannot be weighed");
    }
  }
  return true;
}

}  // namespace rotdiag
