/*
 * Turns a finished SpectrumResult into CSV text, one header and then one row for each channel
 * index. Both functions test the same optional fields of result.axis and walk components and
 * species in the same nesting, so a column added to one must be added to the other at the same
 * place. result.axis must be set before either is called.
 */
#include "ltespec/csv_output.hpp"

#include "cmdline/csv_field.hpp"
#include "cmdline/number_text.hpp"

namespace ltespec {

std::string csv_header(const SpectrumResult& result) {
  std::string h = "freq_ghz";
  const SpectralAxis& axis = result.axis;
  if (axis.rest_hz) h += ",v_kms";
  h += ",tb_k";
  if (axis.eta_mb) h += ",ta_k";
  if (axis.flux_density()) h += ",s_jy_beam";
  for (const ComponentSpectrum& c : result.components)
    for (const SpeciesSpectrum& sp : c.species) {
      h += ',';
      cmdline::append_csv_field(h, "tau_" + sp.column);
    }
  return h;
}

void csv_row(const SpectrumResult& result, std::size_t i, std::string& row) {
  row.clear();
  const SpectralAxis& axis = result.axis;
  const double freq_hz = result.grid.centre(i);
  cmdline::append_shortest(row, freq_hz / 1e9);
  if (axis.rest_hz) {
    row += ',';
    cmdline::append_shortest(row, axis.velocity_kms(result.grid, i));
  }
  row += ',';
  // Adding 0.0 turns a negative zero into plain 0, so no cell reads -0.
  cmdline::append_shortest(row, result.total_k[i] + 0.0);
  if (axis.eta_mb) {
    row += ',';
    cmdline::append_shortest(row, *axis.eta_mb * result.total_k[i] + 0.0);
  }
  if (axis.flux_density()) {
    row += ',';
    cmdline::append_shortest(row, axis.jy_per_kelvin(freq_hz) * result.total_k[i] + 0.0);
  }
  for (const ComponentSpectrum& c : result.components)
    for (std::size_t s = 0; s < c.species.size(); ++s) {
      row += ',';
      cmdline::append_shortest(row, c.species_tau(s)[i] + 0.0);
    }
}

}  // namespace ltespec
