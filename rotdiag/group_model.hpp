// A window row's model: the group of lines it holds, as the diagram sees
// it (their thin-limit W summed, one point at their weighted E_u) and as
// the exact model sees it (their opacities added, the brightness
// integrated over the window, lte/window_integral.hpp).
//
// In the thin limit each line l of the group adds
//
//   W_l = m_l N_u,l / u_l(T),   N_u,l = N g_l exp(-E_l/T) / Q(T)
//
// with u_l(T) = lte::thin_upper_column(l, 1, T, T_bg) (N_u per unit W,
// the background factor in it) and m_l the line's measure in the window
// (Group::measure).  So for any energy E*
//
//   W = (N / Q(T)) exp(-E*/T) S(T),  S(T) = sum_l (m_l g_l / u_l(T)) exp(-(E_l - E*)/T)
//
// and ln W - ln S(T) = ln(N/Q(T)) - E*/T: the group is one point of the
// diagram's straight line at E_u = E*, whatever E*.  Taken as the mean
// of the E_l weighted by each line's share of the thin W,
// w_l ∝ (m_l g_l / u_l(T)) exp(-E_l/T), E* makes d ln S / dT = 0: the
// point's ordinate does not move with T to first order, and its place is
// where the group's thin W comes from.  A single line gives back its own
// E_u and N_u/g_u.
#pragma once

#include <cstddef>

#include "lte/partition.hpp"
#include "lte/window_integral.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

struct GroupTerms {
  double ln_sum = 0;  // ln S(T) at E* = eu_k
  double eu_k = 0;    // E*, the weighted upper energy, K
};

// S and E* at `t_k`; with t_k = 0 (the diagram's first pass, no T known
// yet) the weights as T grows without end and no background: m_l g_l /
// u_l(1 K, no background).
GroupTerms group_terms(const Problem& p, const Group& g, double t_k);

// ln of the group's thin-limit W (K km/s) for the column exp(ln_n) at t_k,
// Q(t_k) given.
double group_ln_thin_w(const Problem& p, const Group& g, double ln_n, double t_k,
                       const lte::PartitionValue& q);

// The exact W of the window (needs p.width_kms).
lte::WindowIntegral group_w(const Problem& p, const Group& g, double column, double t_k,
                            const lte::PartitionValue& q);

// The largest peak optical depth among the lines whose centre lies in
// the window (not those whose wing only reaches in).
double group_peak_tau(const Problem& p, const Group& g, double column, double t_k,
                      const lte::PartitionValue& q);

}  // namespace rotdiag
