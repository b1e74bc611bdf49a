#include "lte/line.hpp"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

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
constexpr double ln2 = std::numbers::ln2;
constexpr double infinity = std::numeric_limits<double>::infinity();

// Below this a small quantity's first-order form is exact to the last
// bit: 1 - exp(-x) = x (1 - x/2), G(tau) = tau (1 - tau / (2 sqrt 2)),
// the next terms being below 1e-20 of the value.
constexpr double first_order = 1e-10;

// A magnitude held as m x 2^e with m in [1, 2) and e a wide integer:
// products and quotients of doubles, and factors exp(x), that never
// overflow or underflow on the way.  Each step costs at most one rounding
// of m (the exponents are taken apart from the bits, and scaling by 2 is
// exact), so that a product of n factors is right to about n units in the
// last place, however far its partial products stray beyond a double.
// Only the value at the end is rounded to a double (to infinity, or to a
// subnormal or 0, when it lies beyond the normal doubles).
class Scaled {
 public:
  // The magnitude of x.
  explicit Scaled(double x = 1.0) { times(x); }

  Scaled& times(double x) {
    int k = 0;
    const double f = split(x, k);
    if (f == 0.0) {
      zero_ = true;
    } else if (std::isinf(f)) {
      infinite_ = true;
    } else {
      m_ *= f;
      e_ += k;
      if (m_ >= 2.0) halve();
    }
    return *this;
  }
  Scaled& over(double x) {
    int k = 0;
    const double f = split(x, k);
    if (f == 0.0) {
      infinite_ = true;
    } else if (std::isinf(f)) {
      zero_ = true;
    } else {
      m_ /= f;
      e_ -= k;
      if (m_ < 1.0) twice();
    }
    return *this;
  }
  Scaled& times(const Scaled& s) {
    zero_ = zero_ || s.zero_;
    infinite_ = infinite_ || s.infinite_;
    m_ *= s.m_;
    e_ += s.e_;
    if (m_ >= 2.0) halve();
    return *this;
  }
  // Times exp(x): x split as k ln 2 + r with |r| <= ln 2 / 2.
  Scaled& times_exp(double x) {
    // Beyond +-1e6 the factor is far beyond any double, whatever the
    // other factors (each within 2^+-1100).
    if (x < -1e6) zero_ = true;
    if (x > 1e6) infinite_ = true;
    if (std::fabs(x) <= 1e6) {
      const double k = std::nearbyint(x / ln2);
      m_ *= std::exp(x - k * ln2);
      e_ += static_cast<long long>(k);
      if (m_ >= 2.0)
        halve();
      else if (m_ < 1.0)
        twice();
    }
    return *this;
  }

  bool zero() const { return zero_ && !infinite_; }
  bool infinite() const { return infinite_; }

  double value() const {
    if (infinite_) return infinity;
    if (zero_) return 0.0;
    if (e_ >= DBL_MIN_EXP - 1 && e_ <= DBL_MAX_EXP - 1) {
      // A normal double: m's digits under e's exponent field.
      const auto bits = std::bit_cast<std::uint64_t>(m_);
      return std::bit_cast<double>((bits & mantissa_bits) |
                                   (static_cast<std::uint64_t>(e_ + exponent_bias) << 52));
    }
    if (e_ > DBL_MAX_EXP - 1) return infinity;
    if (e_ < DBL_MIN_EXP - DBL_MANT_DIG - 2) return 0.0;
    return std::ldexp(m_, static_cast<int>(e_));  // a subnormal, rounded once
  }
  double ln() const {
    if (infinite_) return infinity;
    if (zero_) return -infinity;
    return std::log(m_) + static_cast<double>(e_) * ln2;
  }

 private:
  static constexpr std::uint64_t mantissa_bits = (std::uint64_t{1} << 52) - 1;
  static constexpr long long exponent_bias = 1023;

  // |x| = f x 2^k with f in [1, 2); f = 0 for a zero, infinity for an
  // infinite x.
  static double split(double x, int& k) {
    const auto bits = std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63);
    const auto field = static_cast<int>(bits >> 52);
    if (field == 0x7ff) return infinity;
    if (field == 0) {
      if (bits == 0) return 0.0;
      const double f = std::frexp(std::fabs(x), &k);  // a subnormal: f in [0.5, 1)
      --k;
      return 2.0 * f;
    }
    k = field - static_cast<int>(exponent_bias);
    return std::bit_cast<double>((bits & mantissa_bits) |
                                 (static_cast<std::uint64_t>(exponent_bias) << 52));
  }
  void halve() {
    m_ *= 0.5;
    ++e_;
  }
  void twice() {
    m_ *= 2.0;
    --e_;
  }

  double m_ = 1.0;
  long long e_ = 0;
  bool zero_ = false;
  bool infinite_ = false;
};

// A signed value from a magnitude, +0 for a zero (never -0).
double with_sign(double magnitude, bool negative) {
  if (magnitude == 0.0) return 0.0;
  return negative ? -magnitude : magnitude;
}

// 1 - exp(-x) for x >= 0, as a factor of `s`: x = numerator / denominator
// is formed inside `s` where it would underflow as a double.
void times_one_minus_exp(Scaled& s, double numerator, double denominator) {
  const double x = numerator / denominator;
  if (x < first_order) {
    s.times(numerator).over(denominator).times(1.0 - x / 2.0);
    return;
  }
  s.times(-std::expm1(-x));
}

// ln (exp(-E/T) / Q): the share of the molecules in one state of energy E.
double ln_per_state(double e_k, double tex, const PartitionValue& q) {
  if (q.lowest_k != 0.0) return -((e_k - q.lowest_k) / tex) - q.ln_relative;
  return -(e_k / tex) - q.ln_q;
}

// The peak optical depth as a magnitude.
Scaled peak_tau(const molfile::ModelLine& line, double column, double tex,
                const PartitionValue& q, double width_kms) {
  if (!(column > 0.0) || !(line.a > 0.0)) return Scaled(0.0);
  Scaled tau(light_speed * light_speed * light_speed);
  // g_u (exp(-E_l/T) - exp(-E_u/T)) / Q = g_u exp(-E_l/T) / Q (1 - exp(-(E_u - E_l)/T)).
  tau.times(line.a).times(column).times(line.gu).times_exp(ln_per_state(line.el_k, tex, q));
  // A catalogue line (no level numbers) has E_u = E_l + h nu / k: its
  // difference is h nu / k itself, where E_u - E_l of two energies of
  // hundreds of K would lose the digits of a near-degenerate line.  The
  // levels of a file keep their own energies.
  const double delta_k =
      line.upper == 0 ? line.freq_hz * phys::si::kelvin_per_hz : line.eu_k - line.el_k;
  times_one_minus_exp(tau, delta_k, tex);
  tau.over(8.0 * pi * gaussian_area_per_fwhm).over(line.freq_hz).over(line.freq_hz);
  tau.over(line.freq_hz).over(width_kms).over(cm_per_km);
  return tau;
}

// G(tau0) / tau0 where tau0 is a double (thin to thick), G(tau0) where it
// lies beyond one (`thick`).
double growth_per_tau(double tau, bool& thick) {
  thick = false;
  if (tau < DBL_MIN) return 1.0;
  if (tau < first_order) return 1.0 - tau / (2.0 * std::numbers::sqrt2);
  if (tau <= 1e300) return gaussian_growth(tau) / tau;
  thick = true;
  return 0.0;
}

}  // namespace

double product(double a, double b, double c) {
  if (a == 0.0 || b == 0.0 || c == 0.0) return 0.0;
  const bool negative = (std::signbit(a) != std::signbit(b)) != std::signbit(c);
  return with_sign(Scaled(a).times(b).times(c).value(), negative);
}

double ln_peak_tau(const molfile::ModelLine& line, double column, double tex,
                   const PartitionValue& q, double width_kms) {
  return peak_tau(line, column, tex, q, width_kms).ln();
}

LineResult line_at(const molfile::ModelLine& line, const PartitionValue& q, double tex,
                   double column, const Conditions& conditions) {
  LineResult r;
  r.pop_u = Scaled(line.gu).times_exp(ln_per_state(line.eu_k, tex, q)).value();
  const Scaled tau = peak_tau(line, column, tex, q, conditions.width_kms);
  r.tau = tau.value();
  r.ln_tau = tau.ln();
  const double contrast = radiation_temperature(line.freq_hz, tex) -
                          radiation_temperature(line.freq_hz, conditions.background_k);
  if (contrast == 0.0 || tau.zero()) return r;  // no line against the background
  const bool negative = contrast < 0.0;

  // T_R = (J(Tex) - J(Tbg)) (1 - exp(-tau0)).
  Scaled tr(contrast);
  if (r.tau < first_order)
    tr.times(tau).times(1.0 - r.tau / 2.0);
  else
    tr.times(-std::expm1(-r.tau));
  r.tr_k = with_sign(tr.value(), negative);

  // W = 1.0645 dv (J(Tex) - J(Tbg)) G(tau0).
  Scaled w(contrast);
  w.times(gaussian_area_per_fwhm).times(conditions.width_kms);
  bool thick = false;
  const double g_per_tau = growth_per_tau(r.tau, thick);
  if (thick)
    w.times(gaussian_growth_ln(r.ln_tau));
  else
    w.times(tau).times(g_per_tau);
  r.w_kkms = with_sign(w.value(), negative);

  // flux = 2 k nu^3 / c^3 W, W in cm/s.
  const double nu = line.freq_hz;
  Scaled flux(2.0 * boltzmann_k);
  flux.times(nu).times(nu).times(nu).over(light_speed).over(light_speed).over(light_speed);
  flux.times(cm_per_km).times(w);
  r.flux_cgs = with_sign(flux.value(), negative);
  return r;
}

double upper_column_per_w(const molfile::ModelLine& line) {
  const double nu = line.freq_hz;
  Scaled s(8.0 * pi * boltzmann_k);
  s.times(nu).times(nu).times(cm_per_km).over(planck_h).over(light_speed).over(light_speed);
  s.over(light_speed).over(line.a);
  return s.value();
}

double flux_per_w(double freq_hz) {
  Scaled s(2.0 * boltzmann_k);
  s.times(freq_hz).times(freq_hz).times(freq_hz).over(light_speed).over(light_speed);
  s.over(light_speed).times(cm_per_km);
  return s.value();
}

}  // namespace lte
