#include "rotlad/ladder.hpp"

#include "physics/constants.hpp"

namespace rotlad {

using namespace phys;

void compute_ladder(const MolConstants& mc, int njmax, Ladder& ladder) {
  const double c1 = mc.c1, c2 = mc.c2, c3 = mc.c3, c4 = mc.c4, c5 = mc.c5;
  const double dipole = mc.dipole;
  for (int j = 1; j <= njmax; ++j) {
    // J(J+1) as an integer, held in single precision.
    const float xs = static_cast<float>(j * (j + 1));
    const double x = xs;

    // Horner's scheme, in exactly this order, in double precision.
    ladder.ej[j] = ((((c5 * x - c4) * x + c3) * x - c2) * x + c1) * x * mega;
    ladder.gj[j] = 2 * j + 1;

    // The transition frequency is held in single precision.
    const float nu_single = static_cast<float>(
        j == 1 ? ladder.ej[1] : ladder.ej[j] - ladder.ej[j - 1]);
    const double nu = nu_single;

    ladder.fghz[j] = nu / giga;

    // A = 32 pi^3 J nu^3 mu^2 alpha / (3 (2J+1) e^2 c^2).
    double a = j * pi32_cubed / (3 * ladder.gj[j]);
    const double t = dipole * debye * nu / charge_light;
    a = t * t * a;
    ladder.aj[j] = nu * a / inv_alpha;
  }
}

double energy_kelvin(double ej_hz) { return ej_hz * planck_h / boltzmann_k; }

}  // namespace rotlad
