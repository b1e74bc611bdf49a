#include "lte/opacity_correction.hpp"

#include <cmath>
#include <limits>

#include "lte/curve_of_growth.hpp"

namespace lte {

namespace {

// Below this optical depth tau0 / G(tau0) - 1 = tau0 / (2 sqrt 2) is
// below half a unit in the last place of 1.
constexpr double ln_thin = -38.0;  // tau0 = 3e-17

}  // namespace

double opacity_correction(double tau0) {
  if (!(tau0 >= 0.0)) return std::numeric_limits<double>::quiet_NaN();
  if (tau0 == 0.0) return 1.0;
  return opacity_correction_ln(std::log(tau0));
}

double opacity_correction_ln(double ln_tau0) {
  if (std::isnan(ln_tau0)) return ln_tau0;
  if (ln_tau0 < ln_thin) return 1.0;
  if (ln_tau0 < 700.0) {
    const double tau0 = std::exp(ln_tau0);
    return tau0 / gaussian_growth(tau0);
  }
  return std::exp(ln_tau0 - std::log(gaussian_growth_ln(ln_tau0)));
}

double growth_log_slope(double ln_tau0) {
  if (std::isnan(ln_tau0)) return ln_tau0;
  if (ln_tau0 < ln_thin) return 1.0;
  // A central difference in ln tau0: G is good to 1e-14, so the step
  // 1e-4 leaves a rounding error near 1e-10 and a truncation error near
  // 1e-9 (the third derivative of ln G in ln tau0 is below 1).
  constexpr double h = 1e-4;
  const double up = std::log(gaussian_growth_ln(ln_tau0 + h));
  const double down = std::log(gaussian_growth_ln(ln_tau0 - h));
  return (up - down) / (2.0 * h);
}

}  // namespace lte
