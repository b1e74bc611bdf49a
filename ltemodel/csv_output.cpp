/*
 * Builds the header and rows of the comma-separated output as text without line ends. A line row
 * and the header must be given the same layout, because both test the same flag and the columns
 * match only through the order in which each appends them. Each row function clears and refills
 * the caller's string, so one buffer can serve a whole run.
 */
#include "ltemodel/csv_output.hpp"

#include "cmdline/csv_field.hpp"
#include "cmdline/number_text.hpp"

namespace ltemodel {

using cmdline::append_csv_field;

namespace {

// The shortest text of `v`; a zero is "0", never "-0".
void append_shortest(std::string& out, double v) { cmdline::append_shortest(out, v + 0.0); }

}  // namespace

std::string csv_header(const CsvLayout& layout) {
  if (layout.partition_only) return "tex,q";
  std::string h = "tex";
  if (layout.with_column) h += ",n_cm2";
  h += ",upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w";
  if (layout.with_column) h += ",tau,tr_k,w_kkms,flux_cgs";
  return h;
}

void csv_partition_row(std::string& row, double tex, double q) {
  row.clear();
  append_shortest(row, tex);
  row += ',';
  append_shortest(row, q);
}

void csv_line_row(std::string& row, const CsvLayout& layout, double tex, double column, double q,
                  const LineRow& line) {
  const molfile::ModelLine& l = *line.line;
  row.clear();
  append_shortest(row, tex);
  if (layout.with_column) {
    row += ',';
    append_shortest(row, column);
  }
  row += ',';
  // Level numbers start at 1, so 0 stands for no level: the field stays empty but its comma is
  // still written.
  if (l.upper > 0) row += std::to_string(l.upper);
  row += ',';
  if (l.lower > 0) row += std::to_string(l.lower);
  row += ',';
  append_csv_field(row, l.label);
  // The order must stay that of freq_ghz to pop_u in the header.
  for (const double v : {l.freq_hz / 1e9, l.eu_k, l.gu, l.a, q, line.result.pop_u}) {
    row += ',';
    append_shortest(row, v);
  }
  // A line that does not radiate (A = 0) has no N_u per unit W.
  row += ',';
  if (l.a > 0) append_shortest(row, line.nu_per_w);
  if (!layout.with_column) return;
  for (const double v :
       {line.result.tau, line.result.tr_k, line.result.w_kkms, line.result.flux_cgs}) {
    row += ',';
    append_shortest(row, v);
  }
}

}  // namespace ltemodel
