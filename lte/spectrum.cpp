#include "lte/spectrum.hpp"

#include "lte/beam.hpp"
#include "lte/line.hpp"
#include "lte/radiation.hpp"

namespace lte {

double dilution(const Beam& beam, double size_arcsec, double freq_hz) {
  if (!(size_arcsec > 0.0)) return 1.0;
  if (beam.dish_m > 0.0) return beam_dilution(size_arcsec, dish_beam_arcsec(freq_hz, beam.dish_m));
  if (beam.fwhm_arcsec > 0.0) return beam_dilution(size_arcsec, beam.fwhm_arcsec);
  return 1.0;
}

std::vector<OpacityLine> opacity_lines(const molfile::Model& model, const PartitionValue& q,
                                       double tex, double column, const OpacityProfile& profile) {
  std::vector<OpacityLine> out;
  out.reserve(model.lines.size());
  for (const molfile::ModelLine& line : model.lines)
    out.push_back(opacity_line(profile, line.freq_hz,
                               ln_peak_tau(line, column, tex, q, profile.fwhm_kms)));
  return out;
}

void component_brightness(const ChannelGrid& grid, const ChannelAverages& averages, double tex,
                          double background_k, const Beam& beam, double size_arcsec,
                          std::vector<double>& t_k) {
  t_k.assign(grid.count, 0.0);
  for (std::size_t i = 0; i < grid.count; ++i) {
    const double emission = averages.emission[i];
    if (emission == 0.0) continue;
    const double nu = grid.centre(i);
    const double contrast = radiation_temperature(nu, tex) - radiation_temperature(nu, background_k);
    t_k[i] = dilution(beam, size_arcsec, nu) * contrast * emission;
  }
}

}  // namespace lte
