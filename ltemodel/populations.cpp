#include "ltemodel/populations.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

namespace ltemodel {

namespace {

// exp(-q) is a normal double for every q up to this.
constexpr double normal_exponent = 700.0;

}  // namespace

Boltzmann::Boltzmann(const std::vector<molfile::Level>& levels) {
  energy_.reserve(levels.size());
  weight_.reserve(levels.size());
  double lowest_weighted = std::numeric_limits<double>::infinity();
  double lowest_any = std::numeric_limits<double>::infinity();
  for (const molfile::Level& level : levels) {
    energy_.push_back(level.energy_k);
    weight_.push_back(level.weight);
    if (std::fabs(level.energy_k) > largest_energy_) largest_energy_ = std::fabs(level.energy_k);
    if (level.energy_k < lowest_any) lowest_any = level.energy_k;
    if (level.weight > 0.0 && level.energy_k < lowest_weighted) lowest_weighted = level.energy_k;
  }
  lowest_ = std::isfinite(lowest_weighted) ? lowest_weighted
            : std::isfinite(lowest_any)    ? lowest_any
                                           : 0.0;
}

void Boltzmann::at(double t, Populations& out) const {
  const std::size_t n = energy_.size();
  out.fraction.resize(n);
  out.per_state.resize(n);

  if (largest_energy_ / t <= normal_exponent) {
    // Direct: the factors exp(-E/T) as they stand.
    double q = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      out.per_state[i] = std::exp(-(energy_[i] / t));
      q = q + weight_[i] * out.per_state[i];
    }
    if (std::isnormal(q) && q > 0.0) {
      out.partition = q;
      for (std::size_t i = 0; i < n; ++i) {
        out.fraction[i] = weight_[i] * out.per_state[i] / q;
        out.per_state[i] = out.per_state[i] / q;
      }
      return;
    }
  }

  // Relative to the lowest level of weight above 0.  A level of weight 0
  // below it may have an infinite factor; it holds no molecules.
  double q_rel = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    out.per_state[i] = std::exp(-((energy_[i] - lowest_) / t));
    if (weight_[i] != 0.0) q_rel = q_rel + weight_[i] * out.per_state[i];
  }
  // Formed through the logarithm, so that a Q in range comes out even
  // where exp(-E_low/T) alone is not.
  out.partition = std::exp(std::log(q_rel) - lowest_ / t);
  for (std::size_t i = 0; i < n; ++i) {
    out.fraction[i] = weight_[i] != 0.0 ? weight_[i] * out.per_state[i] / q_rel : 0.0;
    out.per_state[i] = out.per_state[i] / q_rel;
  }
}

}  // namespace ltemodel
