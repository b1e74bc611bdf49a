#include "ltemodel/csv_output.hpp"

#include "cmdline/csv_field.hpp"
#include "cmdline/number_text.hpp"

namespace ltemodel {

using cmdline::append_csv_field;
using cmdline::append_shortest;

std::string csv_header(bool partition_only, bool with_column) {
  if (partition_only) return "tex,q";
  std::string h = "tex,upper,lower,label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w";
  if (with_column) h += ",tau,tr_k,w_kkms,flux_cgs";
  return h;
}

void csv_partition_row(std::string& row, double tex, double q) {
  row.clear();
  append_shortest(row, tex);
  row += ',';
  append_shortest(row, q);
}

void csv_line_row(std::string& row, double tex, double q, const LineInfo& info,
                  const LineConstants& line, const LineResult& result, bool with_column) {
  row.clear();
  append_shortest(row, tex);
  row += ',';
  row += std::to_string(info.upper);
  row += ',';
  row += std::to_string(info.lower);
  row += ',';
  append_csv_field(row, info.label);
  for (const double v : {info.freq_ghz, info.eu_k, info.gu, info.aul, q, result.pop_u,
                         line.nu_per_w}) {
    row += ',';
    append_shortest(row, v);
  }
  if (!with_column) return;
  for (const double v : {result.tau, result.tr_k, result.w_kkms, result.flux_cgs}) {
    row += ',';
    append_shortest(row, v);
  }
}

}  // namespace ltemodel
