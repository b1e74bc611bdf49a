#include "ltemodel/line_model.hpp"

#include <cmath>
#include <cstddef>

#include "lte/curve_of_growth.hpp"
#include "physics/constants.hpp"

namespace ltemodel {

namespace {

using phys::boltzmann_k;
using phys::cm_per_km;
using phys::gaussian_area_per_fwhm;
using phys::light_speed;
using phys::pi;
using phys::planck_h;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

double radiation_temperature(double delta_e_k, double t) {
  if (!(t > 0.0)) return 0.0;
  return delta_e_k / std::expm1(delta_e_k / t);
}

LineConstants line_constants(const molfile::Molecule& mol, const molfile::Line& line,
                             const LineConditions& conditions) {
  LineConstants k;
  k.upper = line.upper - 1;
  k.lower = line.lower - 1;
  const molfile::Level& up = mol.levels[at(k.upper)];
  const molfile::Level& low = mol.levels[at(k.lower)];
  k.weight_upper = up.weight;
  k.delta_e_k = up.energy_k - low.energy_k;
  const double nu = k.delta_e_k * boltzmann_k / planck_h;
  k.freq_hz = nu;
  const double c3 = light_speed * light_speed * light_speed;
  const double nu3 = nu * nu * nu;
  // Thin line, Rayleigh-Jeans: W = N_u h c^3 A / (8 pi k nu^2), W in K cm/s.
  k.nu_per_w = 8.0 * pi * boltzmann_k * nu * nu * cm_per_km / (planck_h * c3 * line.a);
  const double width_cms = conditions.width_kms * cm_per_km;
  k.tau_factor = c3 * line.a / (8.0 * pi * nu3 * gaussian_area_per_fwhm * width_cms);
  k.j_background = radiation_temperature(k.delta_e_k, conditions.background_k);
  k.flux_per_w = 2.0 * boltzmann_k * nu3 / c3 * cm_per_km;
  k.width_kms = conditions.width_kms;
  return k;
}

LineResult line_at(const LineConstants& line, const Populations& pop, double tex, double column) {
  LineResult r;
  r.pop_u = pop.fraction[at(line.upper)];
  // N_u (exp(h nu/k T) - 1) written as g_u N_l/g_l (1 - exp(-h nu/k T)):
  // the same number, but finite at every temperature.
  const double stimulated = -std::expm1(-(line.delta_e_k / tex));
  r.tau = line.tau_factor * column * line.weight_upper * pop.per_state[at(line.lower)] * stimulated;
  const double contrast = radiation_temperature(line.delta_e_k, tex) - line.j_background;
  if (contrast == 0.0) return r;  // no line against the background, however thick
  r.tr_k = contrast * -std::expm1(-r.tau);
  r.w_kkms = gaussian_area_per_fwhm * line.width_kms * contrast * lte::gaussian_growth(r.tau);
  r.flux_cgs = line.flux_per_w * r.w_kkms;
  return r;
}

}  // namespace ltemodel
