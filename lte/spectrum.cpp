#include "lte/spectrum.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

#include "lte/beam.hpp"
#include "lte/line.hpp"
#include "lte/radiation.hpp"
#include "physics/constants.hpp"

namespace lte {

namespace {

constexpr double four_ln2 = 4.0 * std::numbers::ln2;

// A bound on the reach of every line's window, in FWHM from its centre:
// tau0 <= c^3 N g_u A exp(-(E_l - E_0)/T) / (8 pi 1.0645 nu^3 dv Q), as
// line.cpp forms it with 1 - exp(-h nu/kT) <= 1 and E_l at its least.
// +infinity where the bound cannot be trusted (a line whose E_u is below
// its E_l, numbers beyond a double's range).
double reach_bound(const molfile::Model& model, const PartitionValue& q, double tex,
                   double column, double fwhm_kms) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  double most = 0;      // of g_u A / nu^3
  double least_el = infinity;
  for (const molfile::ModelLine& line : model.lines) {
    if (!(line.a > 0.0)) continue;
    if (!(line.eu_k >= line.el_k)) return infinity;
    const double per_nu3 = line.gu * line.a / (line.freq_hz * line.freq_hz * line.freq_hz);
    if (!(per_nu3 >= DBL_MIN && per_nu3 < infinity)) return infinity;
    most = std::max(most, per_nu3);
    least_el = std::min(least_el, line.el_k);
  }
  if (most == 0.0) return 0.0;  // no line has any opacity
  molfile::ModelLine top;
  top.freq_hz = 1.0;
  top.gu = 1.0;
  top.a = most;
  top.el_k = least_el;
  top.eu_k = least_el + 1e300;  // 1 - exp(-(E_u - E_l)/T) = 1
  const double ln_tau0 = ln_peak_tau(top, column, tex, q, fwhm_kms);
  if (!std::isfinite(ln_tau0)) return ln_tau0 > 0.0 ? infinity : 0.0;
  return std::sqrt((std::max(ln_tau0, 0.0) - std::log(opacity_cut)) / four_ln2);
}

}  // namespace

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

std::vector<OpacityLine> opacity_lines(const molfile::Model& model, const PartitionValue& q,
                                       double tex, double column, const OpacityProfile& profile,
                                       double band_lo_hz, double band_hi_hz) {
  // Every window lies within rest x [s(v + R dv), s(v - R dv)], s the
  // convention's shift of a unit frequency and R the bound on the reach,
  // made a little wider against rounding: a line reaches the band only
  // if its rest frequency lies between band_lo / s(v - R dv) and
  // band_hi / s(v + R dv).
  const double reach = reach_bound(model, q, tex, column, profile.fwhm_kms);
  double rest_lo = 0;
  double rest_hi = std::numeric_limits<double>::infinity();
  if (reach < 1e6) {
    const double far = (reach * 1.001 + 1e-3) * profile.fwhm_kms;
    const double low = shifted_frequency(profile.convention, profile.vlsr_kms + far, 1.0);
    const double high = shifted_frequency(profile.convention, profile.vlsr_kms - far, 1.0);
    if (low > 0.0) rest_hi = band_hi_hz / low * (1.0 + 1e-12);
    if (high < std::numeric_limits<double>::infinity()) rest_lo = band_lo_hz / high * (1.0 - 1e-12);
  }
  std::vector<OpacityLine> out;
  for (const molfile::ModelLine& line : model.lines) {
    if (!(line.freq_hz >= rest_lo && line.freq_hz <= rest_hi)) continue;
    out.push_back(opacity_line(profile, line.freq_hz,
                               ln_peak_tau(line, column, tex, q, profile.fwhm_kms)));
  }
  return out;
}

double brightness_scale(double freq_hz, double tex, double background_k, const Beam& beam,
                        double size_arcsec) {
  const double contrast =
      radiation_temperature(freq_hz, tex) - radiation_temperature(freq_hz, background_k);
  return dilution(beam, size_arcsec, freq_hz) * contrast;
}

void component_brightness(const ChannelGrid& grid, const OpacityProfile& profile,
                          std::span<const OpacityLine> lines, double tex, double background_k,
                          const Beam& beam, double size_arcsec, ChannelAverages& averages,
                          std::vector<double>& t_k) {
  channel_averages(grid, profile, lines, averages, [&](double nu) {
    return brightness_scale(nu, tex, background_k, beam, size_arcsec);
  });
  t_k = averages.brightness;
}

}  // namespace lte
