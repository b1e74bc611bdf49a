// The upper-level column density of a line from its integrated intensity,
// as if the line were optically thin: the rotation diagram's ordinate.
//
//   N_u = 8 pi k nu^2 W / (h c^3 A) x J(T) / (J(T) - J(T_bg))
//
// With the line's own frequency and J the radiation temperature, this is
// exact for a thin line of excitation temperature T seen against a
// background T_bg (W = 1.0645 dv (J(T) - J(T_bg)) tau0 then): it is
// line_at() turned round.  A thick line's N_u comes out low by
// G(tau0) / tau0 (see opacity_correction.hpp).
#pragma once

#include "molfile/model.hpp"

namespace lte {

// J(T) / (J(T) - J(T_bg)) at `freq_hz`: 1 without a background (T_bg =
// 0).  Infinite or negative when T lies at or below T_bg, where a line
// with W > 0 cannot be in emission.
double background_factor(double freq_hz, double tex_k, double background_k);

// N_u (cm-2) of `line` from its integrated intensity `w_kkms` (K km/s)
// at the excitation temperature `tex_k` against `background_k`.
double thin_upper_column(const molfile::ModelLine& line, double w_kkms, double tex_k,
                         double background_k);

}  // namespace lte
