// The rotational ladder of a diatomic (linear) rotor: level energies,
// degeneracies, transition frequencies and Einstein A coefficients.
#pragma once

#include "config/build_config.hpp"

#ifndef ROTLAD_MAXJ
#error "config/build_config.hpp must define ROTLAD_MAXJ"
#endif

namespace rotlad {

// Highest rotational quantum number computed.
inline constexpr int MAXJ = ROTLAD_MAXJ;
static_assert(MAXJ >= 1, "ROTLAD_MAXJ must be at least 1");

// The seven values of a molecular constants file.
struct MolConstants {
  int njmax = 0;       // highest J asked for
  float dipole = 0.f;  // permanent dipole moment, debye
  float c1 = 0.f;      // rotational constant (coefficient of x), MHz
  float c2 = 0.f;      // centrifugal distortion, coefficient of -x^2, MHz
  float c3 = 0.f;      // coefficient of +x^3, MHz
  float c4 = 0.f;      // coefficient of -x^4, MHz
  float c5 = 0.f;      // coefficient of +x^5, MHz
};

// Tables indexed by J = 1 .. MAXJ (entry 0 is unused; level J = 0 has
// energy 0 and no transition).
struct Ladder {
  double ej[MAXJ + 1] = {};    // energy of level J as a frequency, Hz
  int gj[MAXJ + 1] = {};       // degeneracy 2J+1
  double fghz[MAXJ + 1] = {};  // frequency of J -> J-1, GHz
  double aj[MAXJ + 1] = {};    // Einstein A of J -> J-1, 1/s
};

// Fills entries 1 .. njmax of `ladder` (njmax at most MAXJ; nothing when
// njmax < 1).
void compute_ladder(const MolConstants& mc, int njmax, Ladder& ladder);

// The energy of a level in kelvin, from its energy as a frequency in Hz.
double energy_kelvin(double ej_hz);

}  // namespace rotlad
