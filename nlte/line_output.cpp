/*
 * Turns the populations of a line's two levels into its observable quantities. The excitation
 * temperature is computed for display only: intensity and flux follow from tau and source_times_k,
 * so they stay usable where that temperature is infinite. absorbed_per_tau serves the line peak
 * and growth_per_tau the integral over the profile, both already divided by tau so that tau = 0
 * needs no special case in line_output.
 */
#include "nlte/line_output.hpp"

#include <cmath>
#include <numbers>

#include "lte/curve_of_growth.hpp"
#include "lte/line.hpp"
#include "lte/radiation.hpp"
#include "physics/constants.hpp"

namespace nlte {

namespace {

// (1 - e^-tau) / tau, 1 at 0.
double absorbed_per_tau(double tau) {
  if (tau == 0.0) return 1.0;
  return -std::expm1(-tau) / tau;
}

}  // namespace

double growth_per_tau(double tau) {
  // The first two terms of the series avoid 0 / 0; the next is of order tau squared, below 1e-20,
  // and lost in rounding.
  if (std::fabs(tau) < 1e-10) return 1.0 - tau / (2.0 * std::numbers::sqrt2);
  if (tau > 0.0) return lte::gaussian_growth(tau) / tau;
  // G(-a) / (-a) = sum_k a^(k-1) / (k! sqrt k), every term positive.
  const double a = -tau;
  double term = 1.0;  // a^(k-1) / k!
  double sum = 0.0;
  for (int k = 1; k < 100000; ++k) {
    if (k > 1) term *= a / static_cast<double>(k);
    const double add = term / std::sqrt(static_cast<double>(k));
    sum += add;
    // Terms can grow until k passes a, so a small term ends the sum only after that.
    if (static_cast<double>(k) > a && add <= 1e-17 * sum) break;
    if (!std::isfinite(sum)) break;
  }
  return sum;
}

LineOutput line_output(const molfile::ModelLine& line, const RadiativeLine& rates, double x_u,
                       double x_l, double background_k, double width_kms) {
  LineOutput r;
  r.pop_u = x_u;
  r.pop_l = x_l;
  const double t_nu = line.freq_hz * phys::si::kelvin_per_hz;
  const double log_ratio = excitation_log(x_u, x_l, rates.g_ratio);
  if (std::isinf(log_ratio)) {
    r.tex = 0.0;
  } else if (log_ratio == 0.0) {
    r.tex_finite = false;
  } else {
    r.tex = t_nu / log_ratio;
  }
  // Adding 0.0 turns a negative zero into a plain 0.
  r.tau = rates.tau_per_x * (x_l * rates.g_ratio - x_u) + 0.0;
  const double j_bg = lte::radiation_temperature(line.freq_hz, background_k);
  // J(T_ex) (1 - e^-tau) = t_nu x_u K (1 - e^-tau) / tau.
  const double source_times_k = t_nu * x_u * rates.tau_per_x;
  // expm1(-tau) is -(1 - e^-tau), so this adds the background with a minus sign.
  r.tr_k = source_times_k * absorbed_per_tau(r.tau) + j_bg * std::expm1(-r.tau) + 0.0;
  const double area = phys::gaussian_area_per_fwhm * width_kms;
  const double g = growth_per_tau(r.tau);
  r.w_kkms = area * (source_times_k * g - j_bg * r.tau * g) + 0.0;
  r.flux_cgs = lte::flux_per_w(line.freq_hz) * r.w_kkms + 0.0;
  return r;
}

}  // namespace nlte
