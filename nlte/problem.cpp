/*
 * Translates a molecule and its cloud into the arrays the equilibrium solver reads. Levels keep
 * the model's order throughout, so one 0-based index means the same level in weights, energies,
 * lines and collisions. None of it depends on the populations, so it is computed once and stays
 * fixed while the solver iterates.
 */
#include "nlte/problem.hpp"

#include <cmath>

#include "lte/line.hpp"
#include "physics/constants.hpp"

namespace nlte {

double photon_occupation(double freq_hz, double t_k) {
  // Negative and NaN temperatures also count as no background.
  if (!(t_k > 0.0)) return 0.0;
  // expm1 keeps the digits when the photon energy is small against t_k: a ratio of 0.001 gives
  // about 999.5.
  return 1.0 / std::expm1(freq_hz * phys::si::kelvin_per_hz / t_k);
}

double tau_per_population(const molfile::ModelLine& line, double column_cm2, double width_kms) {
  constexpr double c = phys::si::light_speed;
  constexpr double factor =
      c * c * c / (8.0 * phys::pi * phys::gaussian_area_per_fwhm * phys::cm_per_km);
  const double nu = line.freq_hz;
  // Formed as three products whose partial results stay within a double.
  return lte::product(factor, line.a / nu, column_cm2 / (nu * nu * width_kms));
}

std::vector<RadiativeLine> radiative_lines(const molfile::Model& model, const Cloud& cloud) {
  std::vector<RadiativeLine> lines;
  lines.reserve(model.lines.size());
  for (const molfile::ModelLine& line : model.lines) {
    RadiativeLine r;
    r.upper = line.upper - 1;
    r.lower = line.lower - 1;
    r.a = line.a;
    // r.lower is already 0-based here, so it must be set first; the upper weight comes from the
    // line itself.
    r.g_ratio = line.gu / model.levels[static_cast<std::size_t>(r.lower)].weight;
    r.tau_per_x = tau_per_population(line, cloud.column_cm2, cloud.width_kms);
    r.nbar = photon_occupation(line.freq_hz, cloud.background_k);
    lines.push_back(r);
  }
  return lines;
}

Problem make_problem(const molfile::Model& model, std::span<const PartnerDensity> partners,
                     const Cloud& cloud) {
  Problem p;
  p.levels = static_cast<int>(model.levels.size());
  for (const molfile::ModelLevel& level : model.levels) {
    p.weights.push_back(level.weight);
    p.energies_k.push_back(level.energy_k);
  }
  p.lines = radiative_lines(model, cloud);
  // Sizes and clears p.collisions itself, with the starting level as the row.
  collision_rates(model, partners, cloud.t_kin, p.collisions);
  p.t_kin = cloud.t_kin;
  p.geometry = cloud.geometry;
  return p;
}

}  // namespace nlte
