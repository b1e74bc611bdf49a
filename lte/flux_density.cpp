#include "lte/flux_density.hpp"

#include <numbers>

#include "physics/constants.hpp"

namespace lte {

double beam_solid_angle(double fwhm_arcsec) {
  const double theta = fwhm_arcsec * phys::si::radian_per_arcsec;
  return std::numbers::pi * theta * theta / (4.0 * std::numbers::ln2);
}

double jy_per_beam_per_kelvin(double freq_hz, double fwhm_arcsec) {
  using phys::si::boltzmann_k;
  using phys::si::light_speed;
  // 2 k nu^2 / c^2 as 2 k (nu / c)^2: nu^2 alone passes the largest
  // double for frequencies a run still holds.
  const double per_cm = freq_hz / light_speed;
  return 2.0 * boltzmann_k * per_cm * per_cm * beam_solid_angle(fwhm_arcsec) / phys::si::jansky;
}

}  // namespace lte
