// The partition function Q(T) of a molecule's model: the sum over its
// levels, or its table (catalogue files).
#pragma once

#include <vector>

#include "molfile/model.hpp"

namespace lte {

struct PartitionValue {
  double q = 0;             // Q(T); 0 or infinite only when out of the range of a double
  double ln_q = 0;          // ln Q(T), finite for every T above 0 (see ln_relative)
  int outside = 0;          // a table: -1 below its first temperature, +1 above its last
  double top_fraction = 0;  // a level sum: the share of the molecules in the highest level
  // A level sum whose lowest level lies away from 0 is taken relative to
  // it: Q = exp(ln_relative - lowest_k / T).  ln_relative stays finite
  // where lowest_k / T is beyond a double and ln_q is not; for the
  // Boltzmann factor of a level E, -(E - lowest_k)/T - ln_relative is
  // then the right exponent.  lowest_k is 0 (and ln_relative = ln_q)
  // otherwise.
  double lowest_k = 0;
  double ln_relative = 0;
};

class Partition {
 public:
  explicit Partition(const molfile::Model& model);

  // Q at `t_k` (K, above 0).  A level sum is g exp(-E/T) summed as it
  // stands when the lowest level lies at 0; otherwise each term is taken
  // relative to the lowest level, so that nothing overflows.  Weights so
  // large that the sum overflows are taken relative to the largest.  A
  // table's ln Q is formed in logarithms, finite for every T above 0
  // even where Q itself is beyond a double.
  PartitionValue at(double t_k) const;

  bool tabulated() const { return table_ != nullptr; }
  const molfile::PartitionTable* table() const { return table_; }

 private:
  const molfile::PartitionTable* table_ = nullptr;
  std::vector<double> energy_k_;
  std::vector<double> weight_;
  double lowest_k_ = 0;
  double largest_weight_ = 0;
  std::size_t top_ = 0;  // index of the highest level
};

}  // namespace lte
