// The integrated intensity of a group of lines over a window of
// frequencies: hyperfine satellites, or lines blended into one feature.
//
// The lines' Gaussian opacity profiles add before the exponential, and
// the brightness is integrated over the window on a velocity axis in the
// radio convention about a reference rest frequency nu_ref:
//
//   W = (c / nu_ref) integral from lo to hi of
//         [J(Tex, nu) - J(Tbg, nu)] (1 - exp(-sum_l tau_l(nu))) d nu
//
// (in the radio convention dv = c d nu / nu_ref exactly).  Each tau_l is
// the line's profile at rest (v_lsr = 0) with its peak tau0 as line_at()
// gives it.  When the lines do not overlap and are thin, W is the sum of
// their single-line W, each times nu_l / nu_ref (its width in the
// window's velocity) and the share of its profile inside the window;
// when they overlap and are thick, it is less.
//
// The quadrature: Gauss-Legendre, ten nodes on pieces of a sixth of the
// narrowest FWHM (in frequency) among the lines of a stretch, over the
// stretches within 12 FWHM of each line, the window's edges and the
// stretches' ends being boundaries of pieces.  The nodes depend on the
// window, the lines and the width only, never on N or T: W is a smooth
// function of them, as a fit differentiating it needs.  Beyond 12 FWHM a
// line's tau is below tau0 1e-173, nothing for any tau0 below 1e150.
// Against a fine reference (Simpson's rule on 4 10^5 steps) the result
// holds to better than 1e-11 of W for peak optical depths from 1e-4 to
// 1e4, lines apart or blended (tests/lte/window_integral_test.cpp): what
// is left is the rounding of frequencies near 24 GHz to a few
// micro-hertz.
#pragma once

#include <cstddef>
#include <span>

#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace lte {

struct Window {
  double lo_hz = 0;         // the window's edges, lo < hi
  double hi_hz = 0;
  double reference_hz = 0;  // the rest frequency of its velocity axis
};

// How far from its centre a line is taken in, in units of its FWHM.
inline constexpr double window_reach_fwhm = 12.0;

struct WindowIntegral {
  double w_kkms = 0;        // W, K km/s
  double dw_dln_column = 0; // d W / d ln N at fixed T, K km/s
};

// W of the lines `lines` (indices into model.lines) of a total column
// density `column` (cm-2) at `tex` (Q(tex) given), Gaussian lines of FWHM
// `width_kms`, seen against `background_k`, over `window`.
WindowIntegral window_integral(const molfile::Model& model, std::span<const std::size_t> lines,
                               const PartitionValue& q, double tex, double column,
                               double width_kms, double background_k, const Window& window);

// The share of a Gaussian line of FWHM `fwhm_hz` at `centre_hz` that lies
// between lo_hz and hi_hz: from 0 to 1.
double profile_share(double centre_hz, double fwhm_hz, double lo_hz, double hi_hz);

}  // namespace lte
