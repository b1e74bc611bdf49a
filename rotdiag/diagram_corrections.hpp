// The factors by which the diagram multiplies each line's thin N_u: the
// background's J(T)/(J(T) - J(T_bg)), and with the opacity correction
// C_tau = tau0/G(tau0).
#pragma once

#include <cstddef>

#include "lte/partition.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

struct Correction {
  double ln_factor = 0;  // ln of the background factor times C_tau
  double response = 1;   // d ln G / d ln tau0 (1 without the opacity correction)
};

// Line `i` of `p` at the column exp(ln_n) and the temperature `t_k`, Q
// at t_k given; `opacity` adds C_tau (p.width_kms needed).
Correction diagram_correction(const Problem& p, std::size_t i, double ln_n, double t_k,
                              const lte::PartitionValue& q, bool opacity);

}  // namespace rotdiag
