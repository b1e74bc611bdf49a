#include "ltespec/csv_output.hpp"

#include "cmdline/csv_field.hpp"
#include "cmdline/number_text.hpp"

namespace ltespec {

std::string csv_header(const SpectrumResult& result) {
  std::string h = "freq_ghz,tb_k";
  for (const ComponentSpectrum& c : result.components) {
    h += ',';
    cmdline::append_csv_field(h, "tau_" + c.name);
  }
  return h;
}

void csv_row(const SpectrumResult& result, std::size_t i, std::string& row) {
  row.clear();
  cmdline::append_shortest(row, result.grid.centre(i) / 1e9);
  row += ',';
  cmdline::append_shortest(row, result.total_k[i] + 0.0);
  for (const ComponentSpectrum& c : result.components) {
    row += ',';
    cmdline::append_shortest(row, c.tau[i] + 0.0);
  }
}

}  // namespace ltespec
