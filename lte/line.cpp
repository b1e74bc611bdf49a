#include "lte/line.hpp"

#include <cfloat>
#include <cmath>
#include <limits>

#include "lte/curve_of_growth.hpp"
#include "lte/radiation.hpp"
#include "physics/constants.hpp"

namespace lte {

namespace {

using phys::gaussian_area_per_fwhm;
using phys::si::boltzmann_k;
using phys::si::light_speed;
using phys::si::planck_h;

constexpr double cm_per_km = phys::cm_per_km;
constexpr double pi = phys::pi;

// A positive value formed both as a plain product and through its
// logarithm: the product where it is a normal double, else exp(ln).
double positive(double direct, double ln) {
  if (direct >= DBL_MIN && direct <= DBL_MAX) return direct;
  return std::exp(ln);
}

}  // namespace

double product(double a, double b, double c) {
  if (a == 0.0 || b == 0.0 || c == 0.0) return 0.0;
  const double direct = a * b * c;
  const double magnitude =
      positive(std::fabs(direct), std::log(std::fabs(a)) + std::log(std::fabs(b)) +
                                      std::log(std::fabs(c)));
  const bool negative = (std::signbit(a) != std::signbit(b)) != std::signbit(c);
  return negative ? -magnitude : magnitude;
}

double ln_peak_tau(const molfile::ModelLine& line, double column, double tex,
                   const PartitionValue& q, double width_kms) {
  if (!(column > 0.0) || !(line.a > 0.0)) return -std::numeric_limits<double>::infinity();
  const double nu = line.freq_hz;
  const double width_cms = width_kms * cm_per_km;
  // exp(-E_l/T) / Q, and the stimulated emission 1 - exp(-(E_u - E_l)/T).
  const double ln_lower = -(line.el_k / tex) - q.ln_q;
  const double stimulated = -std::expm1(-((line.eu_k - line.el_k) / tex));
  return 3.0 * std::log(light_speed) + std::log(line.a) + std::log(column) +
         std::log(line.gu) + ln_lower + std::log(stimulated) -
         std::log(8.0 * pi * gaussian_area_per_fwhm) - 3.0 * std::log(nu) - std::log(width_cms);
}

LineResult line_at(const molfile::ModelLine& line, const PartitionValue& q, double tex,
                   double column, const Conditions& conditions) {
  LineResult r;
  r.pop_u = std::exp(std::log(line.gu) - line.eu_k / tex - q.ln_q);
  r.ln_tau = ln_peak_tau(line, column, tex, q, conditions.width_kms);
  if (r.ln_tau == -std::numeric_limits<double>::infinity()) {
    r.tau = 0.0;
  } else {
    const double nu = line.freq_hz;
    const double c3 = light_speed * light_speed * light_speed;
    const double width_cms = conditions.width_kms * cm_per_km;
    const double per_state = std::exp(-(line.el_k / tex) - q.ln_q);
    const double stimulated = -std::expm1(-((line.eu_k - line.el_k) / tex));
    const double direct = c3 * line.a / (8.0 * pi * nu * nu * nu * gaussian_area_per_fwhm *
                                         width_cms) *
                          column * line.gu * per_state * stimulated;
    r.tau = positive(direct, r.ln_tau);
  }
  const double contrast = radiation_temperature(line.freq_hz, tex) -
                          radiation_temperature(line.freq_hz, conditions.background_k);
  if (contrast == 0.0 || r.tau == 0.0) return r;  // no line against the background
  r.tr_k = contrast * -std::expm1(-r.tau);
  const double growth =
      std::isinf(r.tau) ? gaussian_growth_ln(r.ln_tau) : gaussian_growth(r.tau);
  r.w_kkms = product(gaussian_area_per_fwhm * conditions.width_kms, contrast, growth);
  r.flux_cgs = product(flux_per_w(line.freq_hz), r.w_kkms, 1.0);
  return r;
}

double upper_column_per_w(const molfile::ModelLine& line) {
  const double nu = line.freq_hz;
  const double c3 = light_speed * light_speed * light_speed;
  return 8.0 * pi * boltzmann_k * nu * nu * cm_per_km / (planck_h * c3 * line.a);
}

double flux_per_w(double freq_hz) {
  const double c3 = light_speed * light_speed * light_speed;
  return 2.0 * boltzmann_k * freq_hz * freq_hz * freq_hz / c3 * cm_per_km;
}

}  // namespace lte
