// What an observer sees of one line, from the populations of its levels.
//
//   T_ex = (h nu / k) / ln(x_l g_u / (x_u g_l))       (negative for an inversion)
//   tau  = K (x_l g_u / g_l - x_u)                    (peak of the Gaussian profile)
//   T_R  = (J(T_ex) - J(T_bg)) (1 - e^-tau)
//   W    = sqrt(pi / (4 ln 2)) dv (J(T_ex) - J(T_bg)) G(tau)
//   flux = 2 k nu^3 / c^3 W                            (per steradian)
//
// with G the curve of growth of lte/ (W is the exact integral over the
// Gaussian opacity profile, right for a thick line too).  J(T_ex) is
// formed from the populations, J(T_ex) = (h nu / k) x_u / (x_l g_u / g_l
// - x_u), and its product with 1 - e^-tau as (h nu / k) x_u K (1 - e^-tau)
// / tau, so that a line at T_ex = infinity (tau = 0) has its finite T_R.
#pragma once

#include "molfile/model.hpp"
#include "nlte/equilibrium.hpp"

namespace nlte {

struct LineOutput {
  double tex = 0;       // K; 0 when the upper level is empty
  bool tex_finite = true;  // false at an exact balance x_l g_u = x_u g_l
  double tau = 0;
  double tr_k = 0;
  double pop_u = 0, pop_l = 0;
  double w_kkms = 0;    // K km/s
  double flux_cgs = 0;  // erg s-1 cm-2 sr-1
};

LineOutput line_output(const molfile::ModelLine& line, const RadiativeLine& rates, double x_u,
                       double x_l, double background_k, double width_kms);

// G(tau) / tau for the Gaussian profile at any tau, negative (a maser)
// too: G(-a) = -sum_k a^k / (k! sqrt k).  1 at tau = 0.
double growth_per_tau(double tau);

}  // namespace nlte
