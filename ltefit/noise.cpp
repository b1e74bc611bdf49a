/*
 * Estimates channel noise in two passes: the first finds the model's largest absolute value, the
 * second averages the squares of the finite observed values where the model is weak. With no such
 * channel rms_k stays 0.
 */
#include "ltefit/noise.hpp"

#include <algorithm>
#include <cmath>

namespace ltefit {

NoiseEstimate estimate_noise(const std::vector<double>& observed, const std::vector<double>& model) {
  double peak = 0;
  for (const double m : model) peak = std::max(peak, std::fabs(m));
  NoiseEstimate e;
  double sum = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    if (!std::isfinite(observed[i]) || std::fabs(model[i]) >= 1e-3 * peak) continue;
    sum += observed[i] * observed[i];
    ++e.channels;
  }
  if (e.channels > 0) e.rms_k = std::sqrt(sum / static_cast<double>(e.channels));
  return e;
}

}  // namespace ltefit
