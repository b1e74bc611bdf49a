// The rotation diagram: ln(N_u/g_u) against E_u fitted by a weighted
// straight line, ln(N_u/g_u) = ln(N/Q(T)) - E_u/T.
//
// N_u comes from each W by the thin formula with the background factor
// J(T)/(J(T) - J(T_bg)) (lte/thin_column.hpp).  That factor needs T, so
// the fit is repeated with the factor at the last fit's T until T and N
// settle (a single pass without a background).  With the opacity
// correction each N_u is also multiplied by C_tau = tau0/G(tau0)
// (lte/opacity_correction.hpp), tau0 from the last fit's N and T and the
// line width, and the passes go on until that settles too.
//
// Weights: with sigma_W given, sigma(ln N_u/g_u) = sigma_W / W, divided,
// for a corrected line, by d ln G / d ln tau0 (a saturated line says little
// about its N_u); without, equal weights and the covariance from the
// scatter.  Lines with W <= 0 are left out.
//
// Covariance: the straight line's, carried to T and N through Q(T)
// (carry_uncertainty.hpp).  The plain diagram takes the closed form as it
// stands, leaving aside how the background factor changes with T; the
// corrected one, with sigma_W, takes in how the corrections change with N
// and T (correction_response.hpp).
#pragma once

#include "rotdiag/fit_result.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

// The most passes before the iteration counts as not settling.
inline constexpr int max_diagram_passes = 20000;

// Two successive passes that differ by less than this, relatively in T
// and absolutely in ln N, have settled.
inline constexpr double diagram_tolerance = 1e-12;

// `method` is Method::diagram or Method::opacity (which needs
// problem.width_kms).
Fit fit_diagram(const Problem& problem, Method method);

}  // namespace rotdiag
