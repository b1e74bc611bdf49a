// Physical constants (cgs) and unit factors used by the ladder.
//
// Every constant is held in single precision and used as the double that
// this gives; a product of constants is formed once, in double precision,
// from the single-precision factors.  The static_asserts pin the values so
// that a change of a literal cannot slip through unnoticed.
#pragma once

namespace rotlad {

inline constexpr float pi_single = 3.14159265358979f;
inline constexpr float elementary_charge_single = 4.8032068e-10f;  // esu
inline constexpr float light_speed_single = 2.99792458e10f;         // cm/s

inline constexpr double planck_h = 6.626076e-27f;     // erg s
inline constexpr double boltzmann_k = 1.380658e-16f;  // erg/K
inline constexpr double debye = 1.0e-18f;             // esu cm
inline constexpr double inv_alpha = 137.036f;         // 1/alpha

// 32 pi^3 with pi in single precision.
inline constexpr double pi32_cubed = 32.0 * static_cast<double>(pi_single) *
                                     static_cast<double>(pi_single) *
                                     static_cast<double>(pi_single);
// Elementary charge times the speed of light.
inline constexpr double charge_light =
    static_cast<double>(elementary_charge_single) *
    static_cast<double>(light_speed_single);

inline constexpr double mega = 1.0e6f;  // MHz -> Hz
inline constexpr double giga = 1.0e9f;  // Hz -> GHz

static_assert(planck_h == 6.626075692002776e-27);
static_assert(boltzmann_k == 1.3806580130218952e-16);
static_assert(debye == 1.000000045813705e-18);
static_assert(inv_alpha == 137.03599548339844);
static_assert(pi32_cubed == 992.200936601109);
static_assert(charge_light == 14.399651872867253);
static_assert(mega == 1.0e6 && giga == 1.0e9);

}  // namespace rotlad
