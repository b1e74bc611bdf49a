/*
 * Turns the result of a model into text, as CSV rows or as a readable block, by appending to a
 * string the caller owns. A RunShape holds what the whole run shares (options, levels, chosen
 * lines), while a ModelResult brings one model's conditions, line results and populations. Both
 * CSV kinds take their leading condition columns from the same pair of helpers, one for heads and
 * one for rows, so these must change together. CSV numbers keep their shortest full form, while
 * the table rounds most of its values to fit columns of fixed width.
 */
#include "nltemodel/output.hpp"

#include <array>
#include <cmath>

#include "cmdline/csv_field.hpp"
#include "cmdline/number_text.hpp"
#include "molfile/collision_rates.hpp"

namespace nltemodel {

namespace {

// The shortest text of `v`; a zero is "0", never "-0"; a value that is
// not finite leaves the field empty.
void csv_number(std::string& out, double v) {
  // In the default rounding mode -0.0 + 0.0 is +0.0 and other finite values come through
  // unchanged, so the sum only removes the sign of a zero.
  if (std::isfinite(v)) cmdline::append_shortest(out, v + 0.0);
}

// A number that rounds to zero is written without a sign ("0.000", not
// "-0.000"); a value that is not finite is "-".
void drop_sign_of_zero(std::string& out, std::size_t from) {
  // `from` is where the number starts, so a minus sign earlier in the same string is left alone.
  if (from >= out.size() || out[from] != '-') return;
  // One digit from 1 to 9 before the exponent shows that the number is not zero: "-0.001" keeps
  // its sign, "-0.000" loses it. The exponent's own digits say nothing about that, so the scan
  // stops at 'e'.
  for (std::size_t i = from + 1; i < out.size() && out[i] != 'e'; ++i)
    if (out[i] >= '1' && out[i] <= '9') return;
  out.erase(from, 1);
}

void table_significant(std::string& out, double v, int digits) {
  if (!std::isfinite(v)) {
    out += '-';
    return;
  }
  const std::size_t from = out.size();
  cmdline::append_significant(out, v, digits);
  drop_sign_of_zero(out, from);
}

void table_fixed(std::string& out, double v, int decimals) {
  const std::size_t from = out.size();
  cmdline::append_fixed(out, v, decimals);
  drop_sign_of_zero(out, from);
}

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v + 0.0);
  return s;
}

// Writes no comma after the last field, so callers begin their own fields with one.
void append_conditions_csv(std::string& out, const ModelResult& m) {
  csv_number(out, m.t_kin);
  for (const double n : m.densities) {
    out += ',';
    csv_number(out, n);
  }
  out += ',';
  csv_number(out, m.column);
}

// With -n for H2 and then e this gives "tkin,n_h2,n_e,n_cm2", the field order of
// append_conditions_csv.
void conditions_header(std::string& h, const RunShape& run) {
  h = "tkin";
  for (const DensityOption& d : run.options->densities) {
    h += ",n_";
    h += partner_column(d.id);
  }
  h += ",n_cm2";
}

struct Column {
  const char* name;
  const char* unit;
  std::size_t width;
};

// The positions matter: append_table_block fills cells 0 to 2 one by one and 3 to 8 from an array.
// The entry of width 0 ends the heading loop, so a new column goes before it and needs its cell in
// the rows as well.
constexpr std::array<Column, 10> columns = {{
    {"freq", "GHz", 12},
    {"E_u", "K", 9},
    {"T_ex", "K", 10},
    {"tau", "peak", 11},
    {"T_R", "K", 11},
    {"pop_u", "x_u", 11},
    {"pop_l", "x_l", 11},
    {"W", "K km/s", 11},
    {"flux", "erg/s/cm2/sr", 14},
    {"", "", 0},
}};

constexpr int digits = 4;

void head_line(std::string& out, const char* name, const std::string& value) {
  std::string s = name;
  // The subtraction is unsigned, so a name may have at most six characters; "Solve", the longest
  // in use, has five.
  s.append(6 - s.size(), ' ');
  out += s + value + '\n';
}

}  // namespace

const char* partner_column(int id) {
  static constexpr const char* names[] = {"h2", "ph2", "oh2", "e", "h", "he", "hplus"};
  // Checked before the subtraction so that the index stays within the table; an unknown id gives
  // an empty string, not a null pointer.
  if (id < molfile::first_partner_id || id > molfile::last_partner_id) return "";
  return names[id - molfile::first_partner_id];
}

std::string model_name(const RunShape& run, const ModelResult& m) {
  std::string s = "Tkin = " + shortest(m.t_kin) + " K";
  // The model's i-th density belongs to the i-th -n, and the partner appears as the user wrote it,
  // not under its CSV column name.
  for (std::size_t i = 0; i < m.densities.size(); ++i)
    s += ", n(" + run.options->densities[i].given + ") = " + shortest(m.densities[i]) + " cm-3";
  s += ", N = " + shortest(m.column) + " cm-2";
  return s;
}

std::string csv_header(const RunShape& run) {
  std::string h;
  conditions_header(h, run);
  // These names must stay in step with the fields of append_csv_rows. The head ends without a
  // newline, while each row brings its own.
  h += ",upper,lower,label,freq_ghz,eu_k,gu,aul,tex,tau,tr_k,pop_u,pop_l,w_kkms,flux_cgs,"
       "iterations,converged";
  return h;
}

void append_csv_rows(std::string& out, const RunShape& run, const ModelResult& m) {
  // m.order and m.lines run in output order, but run.lines is in file order. With order = {2, 0}
  // the first row joins run.lines[2] with m.lines[0]; indexing run.lines by k would put one line's
  // label on another's results.
  for (std::size_t k = 0; k < m.order.size(); ++k) {
    const molfile::ModelLine& l = *run.lines[m.order[k]];
    const nlte::LineOutput& r = m.lines[k];
    append_conditions_csv(out, m);
    out += ',' + std::to_string(l.upper) + ',' + std::to_string(l.lower) + ',';
    cmdline::append_csv_field(out, l.label);
    for (const double v : {l.freq_hz / 1e9, l.eu_k, l.gu, l.a}) {
      out += ',';
      csv_number(out, v);
    }
    // The comma is written even when tex is not finite, so the field stays empty and the later
    // columns do not shift.
    out += ',';
    if (r.tex_finite) csv_number(out, r.tex);
    for (const double v : {r.tau, r.tr_k, r.pop_u, r.pop_l, r.w_kkms, r.flux_cgs}) {
      out += ',';
      csv_number(out, v);
    }
    out += ',' + std::to_string(m.iterations) + (m.converged ? ",true\n" : ",false\n");
  }
}

std::string levels_csv_header(const RunShape& run) {
  std::string h;
  conditions_header(h, run);
  h += ",level,label,energy_k,g,pop";
  return h;
}

void append_levels_csv_rows(std::string& out, const RunShape& run, const ModelResult& m) {
  // Labels come from the molecule, energies and weights from the model and populations from the
  // result, all by the same index, so the three must hold the levels in one order. The printed
  // number counts from 1.
  for (std::size_t i = 0; i < run.model->levels.size(); ++i) {
    append_conditions_csv(out, m);
    out += ',' + std::to_string(i + 1) + ',';
    cmdline::append_csv_field(out, run.molecule->levels[i].label);
    out += ',';
    csv_number(out, run.model->levels[i].energy_k);
    out += ',';
    csv_number(out, run.model->levels[i].weight);
    out += ',';
    csv_number(out, m.populations(static_cast<Eigen::Index>(i)));
    out += '\n';
  }
}

void append_table_block(std::string& out, const RunShape& run, const ModelResult& m,
                        bool first) {
  const Options& o = *run.options;
  if (!first) out += '\n';
  head_line(out, "File", o.input == "-" ? "(standard input)" : o.input);
  head_line(out, "Tkin", shortest(m.t_kin) + " K");
  for (std::size_t i = 0; i < m.densities.size(); ++i)
    head_line(out, "n", o.densities[i].given + " " + shortest(m.densities[i]) + " cm-3");
  head_line(out, "Tbg", shortest(o.background_k) + " K");
  head_line(out, "N", shortest(m.column) + " cm-2");
  head_line(out, "dv", shortest(o.width_kms) + " km/s (FWHM)");
  head_line(out, "Geom", o.geometry == nlte::Geometry::sphere ? "uniform sphere"
                         : o.geometry == nlte::Geometry::lvg  ? "expanding sphere (lvg)"
                                                              : "slab");
  head_line(out, "Solve", (m.converged ? "converged in " : "NOT converged after ") +
                              std::to_string(m.iterations) + " iterations");
  out += '\n';

  // 4 is the length of "line", so the padding below cannot go negative. With a longest label of 7
  // characters, "line" gets 3 spaces and each label is filled up to 7.
  std::size_t label_width = 4;
  for (const molfile::ModelLine* l : run.lines) label_width = std::max(label_width, l->label.size());
  std::string names = "line", units(label_width, ' ');
  names.append(label_width - 4, ' ');
  for (const Column& c : columns) {
    if (c.width == 0) break;
    cmdline::append_right(names, c.name, c.width);
    cmdline::append_right(units, c.unit, c.width);
  }
  out += names + '\n';
  out += units.substr(0, units.find_last_not_of(' ') + 1) + '\n';
  std::string s;
  for (std::size_t k = 0; k < m.order.size(); ++k) {
    const molfile::ModelLine& l = *run.lines[m.order[k]];
    const nlte::LineOutput& r = m.lines[k];
    std::string row = l.label;
    row.append(label_width - l.label.size(), ' ');
    // Each cell is built in the shared buffer `s` and then moved into the row; without the clear,
    // the next cell would start with this one's text.
    const auto put = [&](std::size_t c) {
      cmdline::append_right(row, s, columns[c].width);
      s.clear();
    };
    table_fixed(s, l.freq_hz / 1e9, 4);
    put(0);
    table_fixed(s, l.eu_k, 2);
    put(1);
    if (r.tex_finite)
      table_fixed(s, r.tex, 3);
    else
      s = "-";
    put(2);
    // In the order of columns[3] to columns[8], as put(3 + i) relies on it.
    const double values[6] = {r.tau, r.tr_k, r.pop_u, r.pop_l, r.w_kkms, r.flux_cgs};
    for (std::size_t i = 0; i < 6; ++i) {
      table_significant(s, values[i], digits);
      put(3 + i);
    }
    out += row + '\n';
  }
  if (!o.levels) return;
  out += '\n';
  std::size_t lw = 5;
  for (const molfile::Level& level : run.molecule->levels) lw = std::max(lw, level.label.size());
  // Five characters and two spaces, matching the level number and the gap that start each row
  // below.
  std::string head = "level  ";
  head += "label";
  head.append(lw - 5, ' ');
  cmdline::append_right(head, "E", 10);
  cmdline::append_right(head, "g", 7);
  cmdline::append_right(head, "pop", 11);
  out += head + '\n';
  for (std::size_t i = 0; i < run.model->levels.size(); ++i) {
    std::string row;
    cmdline::append_right(row, std::to_string(i + 1), 5);
    row += "  ";
    const std::string& label = run.molecule->levels[i].label;
    row += label;
    row.append(lw - label.size(), ' ');
    table_fixed(s, run.model->levels[i].energy_k, 2);
    cmdline::append_right(row, s, 10);
    s.clear();
    cmdline::append_shortest(s, run.model->levels[i].weight);
    cmdline::append_right(row, s, 7);
    s.clear();
    table_significant(s, m.populations(static_cast<Eigen::Index>(i)), digits);
    cmdline::append_right(row, s, 11);
    s.clear();
    out += row + '\n';
  }
}

}  // namespace nltemodel
