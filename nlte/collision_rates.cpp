/*
 * Fills an n x n matrix by adding up, over the partners with a positive density, each transition's
 * downward rate and the upward rate derived from it. rate_coefficient supplies the downward value
 * for one transition at one temperature. It holds the end values silently, so a caller that must
 * know asks outside_table. Temperatures must be non-empty and ascending, and t_k positive.
 */
#include "nlte/collision_rates.hpp"

#include <algorithm>
#include <cmath>

namespace nlte {

double rate_coefficient(const molfile::CollisionPartner& partner, std::size_t transition,
                        double t_k) {
  const std::vector<double>& t = partner.temperatures;
  // The negated test also catches NaN. A table of one temperature always returns here or on the
  // next line, so interpolation has two points.
  if (!(t_k > t.front())) return partner.rate(transition, 0);
  if (!(t_k < t.back())) return partner.rate(transition, t.size() - 1);
  // The first temperature above t_k: for 10, 20, 40 and t_k = 25, above is 2, below is 1 and f is
  // 0.25.
  const auto above = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), t_k) - t.begin());
  const std::size_t below = above - 1;
  const double f = (t_k - t[below]) / (t[above] - t[below]);
  const double k0 = partner.rate(transition, below);
  const double k1 = partner.rate(transition, above);
  return k0 + f * (k1 - k0);
}

bool outside_table(const molfile::CollisionPartner& partner, double t_k) {
  return t_k < partner.temperatures.front() || t_k > partner.temperatures.back();
}

void collision_rates(const molfile::Model& model, std::span<const PartnerDensity> partners,
                     double t_k, std::vector<double>& rates) {
  const std::size_t n = model.levels.size();
  rates.assign(n * n, 0.0);
  // Beyond this the Boltzmann factor of an upward rate is taken as its
  // value here: only a file whose "upper" level lies far below its
  // "lower" one at a very low temperature comes near it.
  constexpr double largest_exponent = 700.0;
  for (const PartnerDensity& p : partners) {
    if (!(p.density > 0.0)) continue;
    const molfile::CollisionPartner& partner = *p.partner;
    for (std::size_t i = 0; i < partner.transitions.size(); ++i) {
      const molfile::CollisionTransition& tr = partner.transitions[i];
      const auto u = static_cast<std::size_t>(tr.upper - 1);
      const auto l = static_cast<std::size_t>(tr.lower - 1);
      const double down = p.density * rate_coefficient(partner, i, t_k);
      if (down == 0.0) continue;
      const molfile::ModelLevel& up = model.levels[u];
      const molfile::ModelLevel& low = model.levels[l];
      // An energy gap of 20 K at t_k = 10 gives exp(-2), about 0.135. The cap keeps exp finite, as
      // a double overflows near exponent 709.
      const double exponent = std::min(-(up.energy_k - low.energy_k) / t_k, largest_exponent);
      // Added, since several partners can drive the same pair of levels.
      rates[u * n + l] += down;
      rates[l * n + u] += down * (up.weight / low.weight) * std::exp(exponent);
    }
  }
}

}  // namespace nlte
