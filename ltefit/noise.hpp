// The noise of the observed channels when --rms does not give it: the
// root mean square of the observed values in the channels where the
// fitted model stays below 10^-3 of its peak (the line-free channels,
// about a baseline of 0).
#pragma once

#include <cstddef>
#include <vector>

namespace ltefit {

// Fewest line-free channels the estimate is made from.
inline constexpr std::size_t min_noise_channels = 10;

struct NoiseEstimate {
  double rms_k = 0;
  std::size_t channels = 0;  // line-free channels used; below min_noise_channels: no estimate
};

// From `observed` and `model` (one value per channel; NaN observed
// channels are skipped).
NoiseEstimate estimate_noise(const std::vector<double>& observed, const std::vector<double>& model);

}  // namespace ltefit
