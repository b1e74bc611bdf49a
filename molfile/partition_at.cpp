// Q(T) between and beyond the temperatures of a table.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "molfile/partition_table.hpp"

namespace molfile {

PartitionLookup partition_at(const PartitionTable& table, double t_k) {
  const std::vector<double>& t = table.t_k;
  const std::vector<double>& q = table.q;
  const std::size_t n = std::min(t.size(), q.size());
  if (n == 0 || !(t_k > 0)) return {std::numeric_limits<double>::quiet_NaN(), 0};
  const int outside = t_k < t.front() ? -1 : t_k > t[n - 1] ? 1 : 0;
  if (n == 1) return {q[0], outside};
  // The segment [i, i + 1] that holds t_k, or the one nearest to it.
  const std::size_t above = static_cast<std::size_t>(std::upper_bound(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), t_k) - t.begin());
  if (above > 0 && t[above - 1] == t_k) return {q[above - 1], 0};
  const std::size_t i = above == 0 ? 0 : std::min(above - 1, n - 2);
  const double slope = std::log(q[i + 1] / q[i]) / std::log(t[i + 1] / t[i]);
  return {q[i] * std::exp(slope * std::log(t_k / t[i])), outside};
}

}  // namespace molfile
