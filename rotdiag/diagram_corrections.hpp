// The factors by which the diagram multiplies each line's thin N_u: the
// background's J(T)/(J(T) - J(T_bg)), and with the opacity correction
// C_tau = tau0/G(tau0).  For a window (group_model.hpp) the point is
// ln W - ln S(T) at the weighted E_u, and the opacity correction is the
// group's thin-limit W over its exact W.
#pragma once

#include <cstddef>

#include "lte/partition.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

struct Correction {
  double ln_factor = 0;  // ln of the background factor times C_tau; a window: -ln S(T) + ln C
  double response = 1;   // d ln G / d ln tau0 (d ln W / d ln N for a window; 1 without the
                         // opacity correction)
  double eu_k = 0;       // where the point stands: the line's E_u, a window's weighted E_u
};

// Line `i` of `p` at the column exp(ln_n) and the temperature `t_k`, Q
// at t_k given; `opacity` adds C_tau (p.width_kms needed).  With t_k = 0
// (the first pass, no T yet) a line has no factor and a window its
// weights as T grows without end (group_terms()).
Correction diagram_correction(const Problem& p, std::size_t i, double ln_n, double t_k,
                              const lte::PartitionValue& q, bool opacity);

// The row's point from its measured W and its correction: ln(N_u/g_u)
// of a line read as thin times the factor, ln W - ln S(T) (+ ln C) of a
// window.
double diagram_ordinate(const Problem& p, std::size_t i, double w_kkms, const Correction& c);

}  // namespace rotdiag
