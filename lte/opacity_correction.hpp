// How much a line's optical depth hides of its upper-level column.
//
// A Gaussian line of peak optical depth tau0 has W proportional to
// G(tau0), the curve of growth (curve_of_growth.hpp), where a thin line
// would have tau0.  The upper-level column from the thin formula
// (thin_column.hpp) is therefore low by G(tau0) / tau0, and
//
//   C_tau = tau0 / G(tau0) = tau0 1.0645 dv / integral of (1 - exp(-tau(v))) dv
//
// puts it right, exactly, at any optical depth.  (The peak form
// tau0 / (1 - exp(-tau0)) is right only for a flat-topped line: it
// overcorrects a saturated Gaussian, whose wings are still thin.)
#pragma once

namespace lte {

// C_tau = tau0 / G(tau0): 1 at tau0 = 0, 1 + tau0 / (2 sqrt 2) for a thin
// line, about tau0 / (2 sqrt(ln tau0 / pi)) for a thick one.  NaN for a
// negative or undefined tau0.
double opacity_correction(double tau0);

// The same from ln tau0, for optical depths beyond the range of a double
// too (the result is then infinite); -infinity gives 1.
double opacity_correction_ln(double ln_tau0);

// d ln G / d ln tau0: how W answers a change of tau0 (1 for a thin line,
// about 1 / (2 ln tau0) for a thick one).  The relative uncertainty of
// tau0 derived from W is sigma_W / W divided by this.  From ln tau0;
// -infinity gives 1.
double growth_log_slope(double ln_tau0);

}  // namespace lte
