#include "linepop/line_table.hpp"

#include <cmath>
#include <limits>

#include "physics/constants.hpp"
#include "recio/record_io.hpp"

namespace linepop {

namespace {

using phys::eight_pi_k_1e5;
using phys::hz_per_mhz;
using phys::light_speed;
using phys::mhz_per_ghz;
using phys::planck_h;

constexpr const char* divisor_format =
    "(' Integral T dV = relative intensity',' * total column density',' / ',E12.5)";
constexpr const char* heading_format =
    "(' frequen ',' deg',' energy ','  col density',' src fun','   frac pop ',"
    "'  rel inten ','   transition')";
constexpr const char* row_format =
    "(1X,F8.2,F4.0,1X,F7.2,1X,E11.4,1X,F6.2,1X,E11.4,1X,E11.4,2X,A8,'-',A8)";

// Upper-level column density per unit integrated intensity of transition j.
double nu_per_w_of(int j) {
  const Spectrum& s = spectrum;
  const double lambda = light_speed / (s.freq(j) * hz_per_mhz);
  // The product runs strictly left to right.
  const double direct =
      eight_pi_k_1e5 /
      (lambda * lambda * lambda * planck_h * s.freq(j) * hz_per_mhz * s.aeinst(j));
  if (std::isfinite(direct) || !(s.aeinst(j) > 0.0)) return direct;
  // A frequency of 0 in single precision (two levels closer than it can
  // tell apart) makes the wavelength infinite; with lambda = c / nu the
  // same quantity is 8 pi k nu^2 1e5 / (h c^3 A), which tends to 0.
  const double nu = s.freq(j) * hz_per_mhz;
  return eight_pi_k_1e5 * nu * nu /
         (planck_h * light_speed * light_speed * light_speed * s.aeinst(j));
}

// Radiation temperature of transition j at the excitation temperature tx.
double source_function(int j, double tx) {
  const double delta_e = spectrum.delta_e(j);
  const double direct = delta_e / (std::exp(delta_e / tx) - 1.0);
  if (std::isfinite(direct)) return direct;
  // exp(x) - 1 lost to rounding for a tiny x = delta_e / tx: expm1 keeps
  // it; where x itself is 0 (delta_e is 0, or the quotient underflows),
  // the limit, tx.
  const double via_expm1 = delta_e / std::expm1(delta_e / tx);
  return std::isfinite(via_expm1) ? via_expm1 : tx;
}

// The logarithm of the ratio pop(upper) / nu_per_w of transition j, up
// to a term common to all transitions: the partition function and the
// energy zero left out, so that no factor under- or overflows.
double log_ratio(int j, double tx, const TransitionTable& nu_per_w) {
  const Spectrum& s = spectrum;
  const int u = s.iup(j);
  const double zero = s.energy(s.iup(1));
  return std::log(s.degen(u)) - (s.energy(u) - zero) / tx - std::log(nu_per_w(j));
}

// The relative intensities, r / rmax, where that is finite.  Where it is
// not: a line of frequency 0 has an infinite ratio, and is the strongest
// (1); where every ratio underflowed to 0 (every upper level far above the
// populated ones), the quotients of the ratios are formed from their
// logarithms.  Where every ratio is 0 in truth (every A is 0), they stay
// undefined.
class RelativeIntensity {
 public:
  RelativeIntensity(double tx, double rmax, const TransitionTable& nu_per_w)
      : tx_(tx), rmax_(rmax), nu_per_w_(nu_per_w) {}

  double of(int j, double r) {
    const double relint = r / rmax_;
    if (std::isfinite(relint)) return relint;
    if (std::isinf(r) && r == rmax_) return 1.0;
    if (rmax_ != 0.0) return relint;
    if (!scaled_) scale();
    if (!(log_max_ > -std::numeric_limits<double>::infinity())) return relint;
    return std::exp(log_ratio(j, tx_, nu_per_w_) - log_max_);
  }

 private:
  void scale() {
    log_max_ = -std::numeric_limits<double>::infinity();
    for (int j = 1; j <= spectrum.ntrans; ++j) {
      const double l = log_ratio(j, tx_, nu_per_w_);
      if (l > log_max_) log_max_ = l;
    }
    scaled_ = true;
  }

  double tx_;
  double rmax_;
  const TransitionTable& nu_per_w_;
  bool scaled_ = false;
  double log_max_ = 0.0;
};

// A value that the fixed-point columns cannot hold because it overflowed
// (a frequency or an energy difference beyond the range of its type): the
// largest double, so that it fills its column with asterisks, as any value
// too large for it does.  The quantities of these columns are never
// infinite in truth.
double too_large_as_stars(double v) {
  return std::isinf(v) ? std::copysign(std::numeric_limits<double>::max(), v) : v;
}

// A label as the report shows it: tabs and other control characters as
// blanks, so that the columns stay in place.
recio::Text<10> shown_label(const recio::Text<10>& label) {
  recio::Text<10> shown = label;
  for (char& c : shown.chars()) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = ' ';
  }
  return shown;
}

}  // namespace

double column_densities(const LevelTable& pop, TransitionTable& nu_per_w) {
  double rmax = 0.0;
  for (int j = 1; j <= spectrum.ntrans; ++j) {
    nu_per_w(j) = nu_per_w_of(j);
    const double r = pop(spectrum.iup(j)) / nu_per_w(j);
    if (r > rmax) rmax = r;
  }
  return rmax;
}

void write_table_head(double rmax) {
  recio::write_formatted(report_unit, divisor_format, {1.0 / rmax});
  recio::write_list(report_unit);
  recio::write_formatted(report_unit, heading_format);
}

void write_rows(double tx, const LevelTable& pop, const TransitionTable& nu_per_w,
                double rmax) {
  const Spectrum& s = spectrum;
  RelativeIntensity relative(tx, rmax, nu_per_w);
  for (int j = 1; j <= s.ntrans; ++j) {
    const int u = s.iup(j);
    const int l = s.ilow(j);
    const double srcfun = source_function(j, tx);
    const double r = pop(u) / nu_per_w(j);
    const double relint = relative.of(j, r);
    const recio::Text<10> upper = shown_label(s.label(u));
    const recio::Text<10> lower = shown_label(s.label(l));
    recio::write_formatted(report_unit, row_format,
                           {too_large_as_stars(s.freq(j) / mhz_per_ghz), s.degen(u),
                            too_large_as_stars(s.energy(u) - s.energy(1)), nu_per_w(j),
                            too_large_as_stars(srcfun), pop(u), relint, upper, lower});
  }
}

}  // namespace linepop
