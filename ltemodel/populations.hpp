// Level populations in local thermodynamic equilibrium.
#pragma once

#include <vector>

#include "molfile/molecule.hpp"

namespace ltemodel {

// The populations at one temperature.
struct Populations {
  double partition = 0.0;         // Q = sum of g exp(-E/T), over the file's energy zero
  std::vector<double> fraction;   // N_i / N, for each level in file order
  std::vector<double> per_state;  // N_i / (g_i N): the fraction per unit weight
};

// The levels of a molecule, ready to give their populations at any
// temperature.
//
// Q and the fractions are g exp(-E/T) summed and divided as they stand,
// the energies taken from the file's own zero, whenever every exp(-E/T)
// is a normal double.  Otherwise (a cold grid point, energies far from
// zero) each factor is taken relative to the lowest level of weight above
// 0, exp(-(E - E_low)/T), which cannot overflow: a populated level never
// comes out 0/0, and a fraction is 0 only when its value is below the
// smallest double.  Q itself is then Q' exp(-E_low/T), which may be 0 or
// infinite when its true value is out of range.
class Boltzmann {
 public:
  explicit Boltzmann(const std::vector<molfile::Level>& levels);

  // Fills `out` for the temperature `t` (K, above 0).
  void at(double t, Populations& out) const;

 private:
  std::vector<double> energy_;
  std::vector<double> weight_;
  double lowest_ = 0.0;          // energy the relative factors start from
  double largest_energy_ = 0.0;  // largest |E|
};

}  // namespace ltemodel
