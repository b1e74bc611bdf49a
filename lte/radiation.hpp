// The radiation temperature of a black body at one frequency.
#pragma once

namespace lte {

// J_nu(T) = (h nu / k) / (exp(h nu / k T) - 1), in K, with the exact h / k;
// 0 for T = 0 (or below).
double radiation_temperature(double freq_hz, double t_k);

}  // namespace lte
