#include "linepop/populations.hpp"

#include <cmath>

namespace linepop {

namespace {

// degen * exp(-energy / tx) of level i.
double boltzmann_weight(int i, double tx) {
  const double q = spectrum.energy(i) / tx;
  return spectrum.degen(i) * std::exp(-q);
}

}  // namespace

double partition_function(double tx) {
  double partfn = 0.0;
  for (int i = 1; i <= spectrum.nlev; ++i) partfn = partfn + boltzmann_weight(i, tx);
  return partfn;
}

void populations(double tx, double partfn, LevelTable& pop) {
  // With every degeneracy above 0, the direct formula gives a finite
  // population to every level exactly when the sum is finite and above 0.
  if (std::isfinite(partfn) && partfn > 0.0) {
    for (int i = 1; i <= spectrum.nlev; ++i) pop(i) = boltzmann_weight(i, tx) / partfn;
    return;
  }
  // Every factor under- or some factor overflowed: the same fractions,
  // with the energies taken from the level whose factor is the largest
  // (the lowest level when tx > 0, the highest when tx < 0), so that its
  // factor is 1 and no other exceeds its degeneracy.
  const Spectrum& s = spectrum;
  double reference = s.energy(1);
  for (int i = 2; i <= s.nlev; ++i)
    if (tx > 0.0 ? s.energy(i) < reference : s.energy(i) > reference) reference = s.energy(i);
  double sum = 0.0;
  for (int i = 1; i <= s.nlev; ++i) {
    pop(i) = s.degen(i) * std::exp(-((s.energy(i) - reference) / tx));
    sum = sum + pop(i);
  }
  for (int i = 1; i <= s.nlev; ++i) pop(i) = pop(i) / sum;
}

}  // namespace linepop
