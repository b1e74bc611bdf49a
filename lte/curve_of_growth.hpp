// The curve of growth of a line whose optical depth has a Gaussian profile.
#pragma once

namespace lte {

// The velocity-integrated (1 - exp(-tau(v))) of a line with peak optical
// depth tau0 and the Gaussian profile tau(v) = tau0 exp(-4 ln 2 v^2/dv^2),
// in units of the area of a Gaussian of unit peak and width dv:
//
//   G(tau0) = (1/sqrt(pi)) * integral over all x of (1 - exp(-tau0 exp(-x^2)))
//
// so that W = 1.0645 dv (J(Tex) - J(Tbg)) G(tau0).  G(tau0) tends to tau0
// for a thin line and grows like 2 sqrt(ln tau0 / pi) for a thick one.
// Relative error below 1e-14 for every tau0 > 0.  G(0) = 0; G(+inf) =
// +inf; a negative or undefined tau0 gives NaN.
double gaussian_growth(double tau0);

}  // namespace lte

namespace lte {

// G from ln tau0, for optical depths beyond the range of a double too
// (G grows like sqrt(ln tau0)).  -infinity gives 0.
double gaussian_growth_ln(double ln_tau0);

}  // namespace lte
