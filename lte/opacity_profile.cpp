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
  // The width of the profile in frequency at the centre; a saturated
  // line's sides, where tau passes 1, are steeper by about
  // sqrt(ln tau0).
  const double width_hz = line.centre_hz * dv / c_kms;
  line.step_hz = width_hz / std::max(1.0, std::sqrt(std::max(ln_tau0, 0.0)));
  return line;
}

}  // namespace lte
