#include "lte/opacity_profile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/constants.hpp"

namespace lte {

namespace {
constexpr double c_kms = phys::si::light_speed_kms;
constexpr double four_ln2 = 4.0 * std::numbers::ln2;
}  // namespace

OpacityLine opacity_line(const OpacityProfile& profile, double rest_hz, double ln_tau0) {
  OpacityLine line;
  line.rest_hz = rest_hz;
  line.ln_tau0 = ln_tau0;
  line.centre_hz = shifted_frequency(profile.convention, profile.vlsr_kms, rest_hz);
  const double dv = profile.fwhm_kms;
  line.per_hz = -c_kms / (rest_hz * dv);
  if (!(ln_tau0 > -std::numeric_limits<double>::infinity()) || !(dv > 0.0)) {
    line.lo_hz = line.hi_hz = line.centre_hz;
    return line;
  }
  // tau0 exp(-4 ln2 u^2) = 1e-6 min(1, tau0): 4 ln2 u^2 = max(ln tau0, 0) - ln 1e-6.
  const double reach = std::sqrt((std::max(ln_tau0, 0.0) - std::log(opacity_cut)) / four_ln2);
  // v grows as nu falls.
  line.lo_hz = shifted_frequency(profile.convention, profile.vlsr_kms + reach * dv, rest_hz);
  line.hi_hz = shifted_frequency(profile.convention, profile.vlsr_kms - reach * dv, rest_hz);
  // The width of the profile in frequency, dv |d nu/d v|, at its
  // narrowest over the window: at an edge, or (relativistic) where
  // v = c/2 if the window holds it.  Radio: nu0 dv / c wherever the line
  // is shifted to.
  const VelocityConvention conv = profile.convention;
  double per_kms = std::min({hz_per_kms(conv, profile.vlsr_kms, rest_hz),
                             hz_per_kms(conv, profile.vlsr_kms + reach * dv, rest_hz),
                             hz_per_kms(conv, profile.vlsr_kms - reach * dv, rest_hz)});
  if (conv == VelocityConvention::relativistic && profile.vlsr_kms - reach * dv < c_kms / 2.0 &&
      profile.vlsr_kms + reach * dv > c_kms / 2.0)
    per_kms = std::min(per_kms, hz_per_kms(conv, c_kms / 2.0, rest_hz));
  if (!(per_kms < std::numeric_limits<double>::infinity())) per_kms = rest_hz / c_kms;
  line.width_hz = per_kms * dv;
  return line;
}

}  // namespace lte
