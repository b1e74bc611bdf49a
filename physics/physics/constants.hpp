// Physical constants (cgs) and unit factors, one copy for every program.
//
// Each constant is held in single precision and used as the double that
// this gives; a product of constants that a formula needs is formed once,
// in double precision, from the single-precision factors.  The
// static_asserts pin every value, so that a changed literal cannot slip
// through unnoticed: the reports are exact to their last digit.
#pragma once

#include <numbers>

namespace phys {

inline constexpr float pi_single = 3.14159265358979f;
inline constexpr float elementary_charge_single = 4.8032068e-10f;  // esu

inline constexpr double planck_h = 6.626076e-27f;         // erg s
inline constexpr double boltzmann_k = 1.380658e-16f;      // erg/K
inline constexpr double light_speed = 2.99792458e10f;     // cm/s
inline constexpr double debye = 1.0e-18f;                 // esu cm
inline constexpr double inv_alpha = 137.036f;            // 1/alpha

// h times 1e6: the energy of one MHz, erg.
inline constexpr double planck_h_mhz = planck_h * 1e6;
// 8 pi k 1e5 (the 1e5 turns km/s into cm/s).
inline constexpr double eight_pi_k_1e5 = 8.0 * static_cast<double>(pi_single) * boltzmann_k * 1e5;
// 32 pi^3.
inline constexpr double pi32_cubed = 32.0 * static_cast<double>(pi_single) *
                                     static_cast<double>(pi_single) *
                                     static_cast<double>(pi_single);
// Elementary charge times the speed of light.
inline constexpr double charge_light = static_cast<double>(elementary_charge_single) * light_speed;

// h c / k: the energy in K of one wavenumber (cm^-1).
inline constexpr double kelvin_per_wavenumber = planck_h * light_speed / boltzmann_k;

// Unit factors.
inline constexpr double hz_per_mhz = 1e6;
inline constexpr double mhz_per_ghz = 1000.0;
inline constexpr double mega = 1.0e6f;  // MHz -> Hz, as rotlad holds it
inline constexpr double giga = 1.0e9f;  // Hz -> GHz, as rotlad holds it

// Line modelling (ltemodel), in double precision throughout.
inline constexpr double pi = std::numbers::pi;
// Area of a Gaussian of unit peak and unit full width at half maximum:
// sqrt(pi / (4 ln 2)), the "1.0645" of radio astronomy, written out to the
// nearest double.
inline constexpr double gaussian_area_per_fwhm = 1.0644670194312262;
// Centimetres per kilometre: km/s to cm/s.
inline constexpr double cm_per_km = 1.0e5;
// Temperature of the cosmic microwave background, K: the default
// background of a line.
inline constexpr double cmb_temperature = 2.725;

static_assert(planck_h == 6.626075692002776e-27);
static_assert(boltzmann_k == 1.3806580130218952e-16);
static_assert(light_speed == 29979246592.0);
static_assert(debye == 1.000000045813705e-18);
static_assert(inv_alpha == 137.03599548339844);
static_assert(planck_h_mhz == 6.6260756920027764e-21);
static_assert(eight_pi_k_1e5 == 3.469972153224343e-10);
static_assert(pi32_cubed == 992.200936601109);
static_assert(charge_light == 14.399651872867253);
static_assert(kelvin_per_wavenumber == 1.438768726464184);
static_assert(mega == 1.0e6 && giga == 1.0e9);
// Its square times 4 ln 2 gives pi back to within one unit in the last
// place of pi (4.44e-16); the doubles either side of it miss by two or more.
static_assert(gaussian_area_per_fwhm * gaussian_area_per_fwhm * 4.0 * std::numbers::ln2 - pi <=
                  4.440892098500626e-16 &&
              pi - gaussian_area_per_fwhm * gaussian_area_per_fwhm * 4.0 * std::numbers::ln2 <=
                  4.440892098500626e-16);
static_assert(cm_per_km == 100000.0 && cmb_temperature == 2.725);

// The exact SI values (2019), in cgs units, for the line-modelling
// programs (ltemodel, ltespec, rotdiag).  The programs above keep the set
// before it, so that their reports do not change.
namespace si {
inline constexpr double planck_h = 6.62607015e-27;    // erg s, exact
inline constexpr double boltzmann_k = 1.380649e-16;   // erg/K, exact
inline constexpr double light_speed = 2.99792458e10;  // cm/s, exact
// h c / k: the energy in K of one wavenumber (cm^-1), 1.438776877... K.
inline constexpr double kelvin_per_wavenumber = planck_h * light_speed / boltzmann_k;
// h / k: K per Hz.
inline constexpr double kelvin_per_hz = planck_h / boltzmann_k;
// The speed of light in MHz per wavenumber: nu[MHz] = sigma[cm^-1] x this.
inline constexpr double mhz_per_wavenumber = 29979.2458;
// Speed of light in km/s, for Doppler shifts.
inline constexpr double light_speed_kms = 299792.458;
// One jansky, erg s^-1 cm^-2 Hz^-1.
inline constexpr double jansky = 1e-23;
// Radians in one second of arc.
inline constexpr double radian_per_arcsec = std::numbers::pi / 648000.0;

static_assert(planck_h == 6.62607015e-27 && boltzmann_k == 1.380649e-16 &&
              light_speed == 2.99792458e10);
static_assert(kelvin_per_wavenumber > 1.4387768 && kelvin_per_wavenumber < 1.4387770);
static_assert(mhz_per_wavenumber * 1e6 == light_speed);
}  // namespace si

}  // namespace phys
