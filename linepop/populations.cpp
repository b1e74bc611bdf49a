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
  for (int i = 1; i <= spectrum.nlev; ++i) pop(i) = boltzmann_weight(i, tx) / partfn;
}

}  // namespace linepop
