// The radiative transfer of one line in LTE: optical depth, brightness
// against the background, integrated intensity and flux.
#pragma once

#include "ltemodel/populations.hpp"
#include "molfile/molecule.hpp"

namespace ltemodel {

// What every line of a run shares.
struct LineConditions {
  double width_kms = 1.0;     // FWHM of the Gaussian line, km/s
  double background_k = 0.0;  // background radiation temperature, K (0: none)
};

// The part of a line that does not depend on the excitation temperature.
struct LineConstants {
  int upper = 0;            // 0-based level index
  int lower = 0;            // 0-based level index
  double weight_upper = 0;  // g_u
  double delta_e_k = 0;     // E_u - E_l in K, which is h nu / k
  double freq_hz = 0;       // nu = (E_u - E_l) k / h
  double nu_per_w = 0;      // upper-level column density per unit W, cm-2 per K km/s
  double tau_factor = 0;    // tau0 = tau_factor N g_u (N_l / g_l N) (1 - exp(-h nu / k Tex))
  double j_background = 0;  // J(Tbg), K
  double flux_per_w = 0;    // flux per unit W: 2 k nu^3 / c^3 x 1e5, erg s-1 cm-2 sr-1 per K km/s
  double width_kms = 1.0;   // FWHM, km/s
};

// What a line gives at one excitation temperature.
struct LineResult {
  double pop_u = 0;     // N_u / N
  double tau = 0;       // peak optical depth tau0
  double tr_k = 0;      // peak radiation temperature above the background, K
  double w_kkms = 0;    // integrated intensity, K km/s
  double flux_cgs = 0;  // erg s-1 cm-2 sr-1
};

// The radiation temperature (h nu / k) / (exp(h nu / k T) - 1) of a line
// of h nu / k = delta_e_k; 0 for T = 0.
double radiation_temperature(double delta_e_k, double t);

// Line `line` of `mol` (its levels must exist and the upper lie above the
// lower).
LineConstants line_constants(const molfile::Molecule& mol, const molfile::Line& line,
                             const LineConditions& conditions);

// Everything at the excitation temperature `tex` for a total column
// density `column` (cm-2); `pop` are the populations at `tex`.
LineResult line_at(const LineConstants& line, const Populations& pop, double tex, double column);

}  // namespace ltemodel
