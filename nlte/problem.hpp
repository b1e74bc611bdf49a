// One model's equations from a molecule and the conditions of its cloud.
#pragma once

#include <span>
#include <vector>

#include "molfile/model.hpp"
#include "nlte/collision_rates.hpp"
#include "nlte/equilibrium.hpp"

namespace nlte {

struct Cloud {
  double t_kin = 0;             // K
  double column_cm2 = 0;        // of the molecule
  double width_kms = 1;         // FWHM of the line profile
  double background_k = 2.725;  // 0: none
  Geometry geometry = Geometry::sphere;
};

// The background's photon occupation at `freq_hz`: 1 / (exp(h nu / k T) - 1);
// 0 for T = 0.
double photon_occupation(double freq_hz, double t_k);

// tau per unit population difference of `line`:
// c^3 A N / (8 pi nu^3 sqrt(pi / (4 ln 2)) dv), nu the line's frequency.
double tau_per_population(const molfile::ModelLine& line, double column_cm2, double width_kms);

// The radiative lines of `model` in `cloud` (every line of the file).
std::vector<RadiativeLine> radiative_lines(const molfile::Model& model, const Cloud& cloud);

// The whole problem; the collision rates from `partners` at cloud.t_kin.
Problem make_problem(const molfile::Model& model, std::span<const PartnerDensity> partners,
                     const Cloud& cloud);

}  // namespace nlte
