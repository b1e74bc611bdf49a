/*
 * Turns a finished report into a header and text rows, with left-out lines kept in the table. A
 * row starts with the label, and most numbers go through append_value(), which puts its own comma
 * in front, so the order of the calls in csv_rows() has to match the names in csv_header().
 */
#include "rotdiag/csv_output.hpp"

#include <cmath>

#include "cmdline/csv_field.hpp"
#include "cmdline/number_text.hpp"
#include "rotdiag/line_values.hpp"

namespace rotdiag {

namespace {

// The comma is written even when the value is not finite, which keeps the later columns in place.
void append_value(std::string& row, double v) {
  row += ',';
  // Adding 0.0 turns -0.0 into 0.0, so a zero gets no minus sign.
  if (std::isfinite(v)) cmdline::append_shortest(row, v + 0.0);
}

}  // namespace

std::string csv_header() {
  return "label,upper,lower,freq_ghz,eu_k,gu,w_kkms,sigma_kkms,used,nu_gu_cm2,nu_gu_sigma_cm2,"
         "model_nu_gu_cm2,residual_sigma,tau,w_model_kkms";
}

std::vector<std::string> csv_rows(const Report& report) {
  std::vector<std::string> rows;
  const Problem& p = *report.problem;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const LineValues v = line_values(p, *report.fit, i);
    std::string row;
    cmdline::append_csv_field(row, v.line->label);
    row += ',';
    if (v.line->upper > 0) row += std::to_string(v.line->upper);
    row += ',';
    if (v.line->lower > 0) row += std::to_string(v.line->lower);
    append_value(row, v.line->freq_hz / 1e9);
    append_value(row, v.fit->eu_k);
    append_value(row, v.line->gu);
    append_value(row, v.measured->w_kkms);
    append_value(row, v.sigma_kkms());
    row += v.fit->used ? ",1" : ",0";
    append_value(row, v.nu_gu());
    append_value(row, v.nu_gu_sigma());
    append_value(row, v.model_nu_gu());
    append_value(row, v.fit->residual);
    append_value(row, v.fit->tau);
    append_value(row, v.fit->w_model);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace rotdiag
