#include "lte/radiation.hpp"

#include <cmath>

#include "physics/constants.hpp"

namespace lte {

double radiation_temperature(double freq_hz, double t_k) {
  if (!(t_k > 0.0)) return 0.0;
  const double t_nu = freq_hz * phys::si::kelvin_per_hz;
  const double x = t_nu / t_k;
  // In the Rayleigh-Jeans limit x is below the smallest normal double and
  // J is T itself.
  if (x < 1e-300) return t_k;
  return t_nu / std::expm1(x);
}

}  // namespace lte
