// Comma-separated output: one header row, then one row per temperature
// (--partition) or per line, temperature and column density.
#pragma once

#include <string>

#include "ltemodel/line_row.hpp"

namespace ltemodel {

struct CsvLayout {
  bool partition_only = false;
  bool with_column = false;  // -N given: the n_cm2 column, however many values
};

// The header row: tex,q with --partition; otherwise tex, n_cm2 with a
// column density (one or several), upper,lower,label,freq_ghz,eu_k,gu,
// aul,q,pop_u,nu_per_w and, with a column density, tau,tr_k,w_kkms,
// flux_cgs.
std::string csv_header(const CsvLayout& layout);

// The rows, written over `row`.  A catalogue line (no level list) has
// upper and lower empty.
void csv_partition_row(std::string& row, double tex, double q);
void csv_line_row(std::string& row, const CsvLayout& layout, double tex, double column, double q,
                  const LineRow& line);

}  // namespace ltemodel
