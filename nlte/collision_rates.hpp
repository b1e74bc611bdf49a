// The collision rates of one model: every partner's rate coefficients at
// the kinetic temperature, times its density, summed.
//
//   C_ul = sum_p n_p K_ul,p(T)
//   C_lu = C_ul (g_u / g_l) exp(-(E_u - E_l) / k T)     (detailed balance)
//
// K_ul,p(T) is linear in T between the partner's tabulated temperatures
// and held at the nearest end value outside them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "molfile/collision_rates.hpp"
#include "molfile/model.hpp"

namespace nlte {

struct PartnerDensity {
  const molfile::CollisionPartner* partner = nullptr;
  double density = 0;  // cm^-3
};

// K of `transition` of `partner` at `t_k`.
double rate_coefficient(const molfile::CollisionPartner& partner, std::size_t transition,
                        double t_k);

// Whether `t_k` lies outside the partner's table (below its first or
// above its last temperature).
bool outside_table(const molfile::CollisionPartner& partner, double t_k);

// The collision rates between the levels of `model`, s^-1: `rates[i * n +
// j]` is the rate from level i to level j (0-based; 0 on the diagonal),
// n = model.levels.size().
void collision_rates(const molfile::Model& model, std::span<const PartnerDensity> partners,
                     double t_k, std::vector<double>& rates);

}  // namespace nlte
