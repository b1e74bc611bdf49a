// Comma-separated output: one header row, then one row per temperature
// (--partition) or per line and temperature.
#pragma once

#include <string>
#include <string_view>

#include "ltemodel/line_info.hpp"
#include "ltemodel/line_model.hpp"

namespace ltemodel {

// The header row: tex,q with --partition; otherwise tex,upper,lower,
// label,freq_ghz,eu_k,gu,aul,q,pop_u,nu_per_w and, with a column density,
// tau,tr_k,w_kkms,flux_cgs.
std::string csv_header(bool partition_only, bool with_column);

// The rows, written over `row`.  `result` is used only with a column
// density; `pop_u` without one.
void csv_partition_row(std::string& row, double tex, double q);
void csv_line_row(std::string& row, double tex, double q, const LineInfo& info,
                  const LineConstants& line, const LineResult& result, bool with_column);

}  // namespace ltemodel
