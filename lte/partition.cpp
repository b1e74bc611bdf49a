#include "lte/partition.hpp"

#include <cmath>
#include <cstddef>

namespace lte {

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
  }
}

PartitionValue Partition::at(double t_k) const {
  PartitionValue v;
  if (table_ != nullptr) {
    const molfile::PartitionLookup found = molfile::partition_at(*table_, t_k);
    v.q = found.q;
    v.ln_q = std::log(found.q);
    v.outside = found.outside;
    return v;
  }
  double sum = 0.0;
  for (std::size_t i = 0; i < energy_k_.size(); ++i)
    sum += weight_[i] * std::exp(-((energy_k_[i] - lowest_k_) / t_k));
  const double ln_sum = std::log(sum);
  if (lowest_k_ == 0.0) {
    v.q = sum;
    v.ln_q = ln_sum;
  } else {
    v.ln_q = ln_sum - lowest_k_ / t_k;
    v.q = std::exp(v.ln_q);
  }
  if (!energy_k_.empty())
    v.top_fraction = weight_[top_] * std::exp(-((energy_k_[top_] - lowest_k_) / t_k)) / sum;
  return v;
}

}  // namespace lte
