#include "linepop/line_table.hpp"

#include <cmath>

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
  return eight_pi_k_1e5 /
         (lambda * lambda * lambda * planck_h * s.freq(j) * hz_per_mhz * s.aeinst(j));
}

// Radiation temperature of transition j at the excitation temperature tx.
double source_function(int j, double tx) {
  const double delta_e = spectrum.delta_e(j);
  return delta_e / (std::exp(delta_e / tx) - 1.0);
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
  for (int j = 1; j <= s.ntrans; ++j) {
    const int u = s.iup(j);
    const int l = s.ilow(j);
    const double srcfun = source_function(j, tx);
    const double r = pop(u) / nu_per_w(j);
    const double relint = r / rmax;
    recio::write_formatted(report_unit, row_format,
                           {s.freq(j) / mhz_per_ghz, s.degen(u), s.energy(u) - s.energy(1),
                            nu_per_w(j), srcfun, pop(u), relint, s.label(u), s.label(l)});
  }
}

}  // namespace linepop
