// The opacity profile of one line of a component: Gaussian in velocity,
//
//   tau_l(nu) = tau0_l exp(-4 ln 2 ((v(nu) - v_lsr) / dv)^2)
//
// with v(nu) in the component's velocity convention (velocity.hpp) and
// tau0_l as line_at gives it.  A line is evaluated only where
//
//   tau_l(nu) > 1e-7 min(1, tau0_l),
//
// its window: a cut relative to the peak would end a saturated line
// where it is still thick (tau = 1), one fixed in tau would lose the
// wings of a thin one.  Outside its window a line adds nothing.  What
// the window leaves out of a channel beyond its edge is at most the
// line's 1 - exp(-tau) at the edge: below 1.6e-7 of the line's peak
// 1 - exp(-tau0) for every tau0 (the most, 1e-7/(1 - 1/e), at tau0 = 1).
#pragma once

#include <cmath>
#include <numbers>

#include "lte/velocity.hpp"

namespace lte {

// The cut, relative to min(1, tau0).
inline constexpr double opacity_cut = 1e-7;

// What a component's lines share.
struct OpacityProfile {
  VelocityConvention convention = VelocityConvention::radio;
  double vlsr_kms = 0;  // the component's velocity, km/s
  double fwhm_kms = 1;  // full width at half maximum of the opacity, km/s
};

struct OpacityLine {
  double rest_hz = 0;    // rest frequency
  double ln_tau0 = 0;    // ln of the peak optical depth (beyond a double's range too)
  double centre_hz = 0;  // where the peak is seen: v(centre) = v_lsr
  double lo_hz = 0;      // the window: tau_l above the cut between lo and hi
  double hi_hz = 0;
  double width_hz = 0;   // the FWHM of the profile in frequency, dv |d nu/d v|,
                         // at its narrowest over the window
  double per_hz = 0;     // radio: (v - v_lsr)/dv per Hz from the centre
};

// Line `rest_hz` of peak optical depth exp(ln_tau0) in `profile`.  A line
// with ln_tau0 = -infinity (no opacity) has an empty window (lo = hi).
OpacityLine opacity_line(const OpacityProfile& profile, double rest_hz, double ln_tau0);

// tau_l(freq_hz), the cut not applied.
inline double opacity_at(const OpacityProfile& profile, const OpacityLine& line,
                         double freq_hz) {
  constexpr double four_ln2 = 4.0 * std::numbers::ln2;
  double u = 0;  // (v - v_lsr) / dv
  if (profile.convention == VelocityConvention::radio) {
    u = (freq_hz - line.centre_hz) * line.per_hz;
  } else {
    u = (velocity_kms(profile.convention, freq_hz, line.rest_hz) - profile.vlsr_kms) /
        profile.fwhm_kms;
  }
  return std::exp(line.ln_tau0 - four_ln2 * u * u);
}

}  // namespace lte
