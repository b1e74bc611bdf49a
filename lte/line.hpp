// One line in LTE: its peak optical depth, its brightness against the
// background, its integrated intensity and flux.
//
//   tau0 = c^3 A N g_u (exp(-E_l/T) - exp(-E_u/T)) / (8 pi nu^3 1.0645 dv Q(T))
//   T_R  = (J(Tex) - J(Tbg)) (1 - exp(-tau0))
//   W    = 1.0645 dv (J(Tex) - J(Tbg)) G(tau0)        (G: the curve of growth)
//   flux = 2 k nu^3 / c^3 x W                          (per steradian)
//
// with the exact SI constants, the line's measured frequency, and the
// level energies in the Boltzmann factors.  Every product is formed with
// its binary exponent kept apart from its digits, so that no partial
// product overflows or underflows on the way: every value that a double
// can hold comes out finite and right to a few units in the last place,
// however extreme the factors (a column density of 1e300 and a width of
// 1e-300 km/s, an A of 1e280, a temperature of 1e308 K).  A value beyond
// a double comes out infinite (or 0, below the smallest), for the caller
// to refuse; never NaN.  A zero is never -0.
#pragma once

#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace lte {

struct Conditions {
  double width_kms = 1.0;       // FWHM of the Gaussian line, km/s
  double background_k = 2.725;  // background radiation temperature, K (0: none)
};

struct LineResult {
  double pop_u = 0;     // N_u / N
  double tau = 0;       // peak optical depth tau0 (infinite when beyond a double)
  double ln_tau = 0;    // ln tau0 (-infinity for tau0 = 0)
  double tr_k = 0;      // peak radiation temperature above the background, K
  double w_kkms = 0;    // integrated intensity, K km/s
  double flux_cgs = 0;  // erg s-1 cm-2 sr-1
};

// ln tau0 of `line` for a total column density `column` (cm-2) at `tex`
// (K, above 0), Q(tex) given; -infinity when tau0 is 0 (no molecules, A
// = 0).
double ln_peak_tau(const molfile::ModelLine& line, double column, double tex,
                   const PartitionValue& q, double width_kms);

// Everything at `tex` for a total column density `column`.
LineResult line_at(const molfile::ModelLine& line, const PartitionValue& q, double tex,
                   double column, const Conditions& conditions);

// The upper-level column density per unit integrated intensity of an
// optically thin line in the Rayleigh-Jeans limit, without background:
// 8 pi k nu^2 / (h c^3 A) x 1e5, cm-2 per K km/s (infinite for A = 0).
double upper_column_per_w(const molfile::ModelLine& line);

// Flux per unit integrated intensity: 2 k nu^3 / c^3 x 1e5,
// erg s-1 cm-2 sr-1 per K km/s.
double flux_per_w(double freq_hz);

// a x b x c, finite and right whenever the true product is a finite
// double, whatever the partial products: the binary exponents are kept
// apart from the digits.  0 when a factor is 0.
double product(double a, double b, double c);

}  // namespace lte
