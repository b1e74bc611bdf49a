#include "lte/partition.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lte {

namespace {

// ln Q(T) of a table, as partition_at forms Q (linear in log Q against log
// T, the nearest segment's power law beyond the table), in logarithms.
double table_ln_q(const molfile::PartitionTable& table, double t_k) {
  const std::vector<double>& t = table.t_k;
  const std::vector<double>& q = table.q;
  const std::size_t n = std::min(t.size(), q.size());
  if (n == 1) return std::log(q[0]);
  const std::size_t above =
      static_cast<std::size_t>(std::upper_bound(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), t_k) - t.begin());
  const std::size_t i = above == 0 ? 0 : std::min(above - 1, n - 2);
  const double slope = std::log(q[i + 1] / q[i]) / std::log(t[i + 1] / t[i]);
  return std::log(q[i]) + slope * (std::log(t_k) - std::log(t[i]));
}

}  // namespace

Partition::Partition(const molfile::Model& model) {
  if (model.table) {
    table_ = &*model.table;
    return;
  }
  energy_k_.reserve(model.levels.size());
  weight_.reserve(model.levels.size());
  for (const molfile::ModelLevel& level : model.levels) {
    energy_k_.push_back(level.energy_k);
    weight_.push_back(level.weight);
  }
  for (std::size_t i = 0; i < energy_k_.size(); ++i) {
    if (i == 0 || energy_k_[i] < lowest_k_) lowest_k_ = energy_k_[i];
    if (energy_k_[i] > energy_k_[top_]) top_ = i;
    largest_weight_ = std::max(largest_weight_, weight_[i]);
  }
}

PartitionValue Partition::at(double t_k) const {
  PartitionValue v;
  if (table_ != nullptr) {
    const molfile::PartitionLookup found = molfile::partition_at(*table_, t_k);
    v.q = found.q;
    v.ln_q = found.q > 0.0 && std::isfinite(found.q) ? std::log(found.q) : table_ln_q(*table_, t_k);
    v.ln_relative = v.ln_q;
    v.outside = found.outside;
    return v;
  }
  if (energy_k_.empty()) return v;
  // Each term relative to the lowest level; the weights as they stand,
  // or, where their sum overflows, relative to the largest.
  const auto sum_with = [&](double weight_scale, double& top) {
    double sum = 0.0;
    for (std::size_t i = 0; i < energy_k_.size(); ++i) {
      const double term = weight_[i] / weight_scale * std::exp(-((energy_k_[i] - lowest_k_) / t_k));
      if (i == top_) top = term;
      sum += term;
    }
    return sum;
  };
  double top = 0.0;
  double sum = sum_with(1.0, top);
  const bool scaled = !std::isfinite(sum);
  double ln_sum = std::log(sum);
  if (scaled) {
    sum = sum_with(largest_weight_, top);
    ln_sum = std::log(sum) + std::log(largest_weight_);
  }
  v.lowest_k = lowest_k_;
  v.ln_relative = ln_sum;
  v.ln_q = lowest_k_ == 0.0 ? ln_sum : ln_sum - lowest_k_ / t_k;
  v.q = lowest_k_ == 0.0 && !scaled ? sum : std::exp(v.ln_q);
  v.top_fraction = top / sum;
  return v;
}

}  // namespace lte
