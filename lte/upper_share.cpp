#include "lte/upper_share.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace lte {

std::optional<std::string> upper_share_above_one(const molfile::Model& model,
                                                 const PartitionValue& q, double tex) {
  // ln (g_u exp(-E_u/T) / Q) = ln g_u + x, x the share of one state; no
  // line can exceed 1 where x + ln of the largest weight is not above 0.
  // Beyond a table Q is extended, and that is said on its own.
  if (q.outside != 0) return std::nullopt;
  double largest_weight = 0;
  for (const molfile::ModelLine& line : model.lines)
    if (line.gu > largest_weight) largest_weight = line.gu;
  if (!(largest_weight > 0)) return std::nullopt;
  const double ln_largest = std::log(largest_weight);
  for (const molfile::ModelLine& line : model.lines) {
    const double x = q.lowest_k != 0.0 ? -((line.eu_k - q.lowest_k) / tex) - q.ln_relative
                                       : -(line.eu_k / tex) - q.ln_q;
    if (!(x + ln_largest > 0)) continue;
    const double ln_share = std::log(line.gu) + x;
    if (!(ln_share > 0)) continue;
    char share[32];
    std::snprintf(share, sizeof share, "%.3g", std::exp(ln_share));
    char t[32];
    char* t_end = std::to_chars(t, t + sizeof t, tex).ptr;
    return "at " + std::string(t, static_cast<std::size_t>(t_end - t)) + " K line \"" + line.label + "\" has g_u exp(-E_u/T) / Q = " +
           share +
           ", above 1: more molecules in its upper level than in all; does the partition "
           "function belong to this species?";
  }
  return std::nullopt;
}

}  // namespace lte
