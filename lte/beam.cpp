#include "lte/beam.hpp"

#include <numbers>

#include "physics/constants.hpp"

namespace lte {

namespace {
constexpr double arcsec_per_radian = 180.0 * 3600.0 / std::numbers::pi;
constexpr double metres_per_cm = 0.01;
}  // namespace

double beam_dilution(double size, double beam) {
  if (beam == 0.0) return 1.0;
  // As a ratio, which neither overflows for a source far larger than the
  // beam nor underflows for a tiny source as large as a tiny beam.
  const double r = beam / size;
  return 1.0 / (1.0 + r * r);
}

double dish_beam_arcsec(double freq_hz, double dish_m) {
  const double lambda_m = phys::si::light_speed * metres_per_cm / freq_hz;
  return 1.2 * lambda_m / dish_m * arcsec_per_radian;
}

}  // namespace lte
