// Level populations in local thermodynamic equilibrium at one excitation
// temperature, over the levels in the spectrum tables.
#pragma once

#include "linepop/tables.hpp"

namespace linepop {

// Sum over the levels of degen * exp(-energy / tx).  The energies are
// taken as they stand in the file, so the sum is referred to the file's
// energy zero.
double partition_function(double tx);

// Fraction of the molecules in each level: degen * exp(-energy / tx)
// divided by `partfn`.  Fills pop(1 .. nlev).  Where that is not finite
// (the factors under- or overflow: levels far above zero at a low
// temperature, a tiny or negative temperature), the same fractions are
// formed with the energies measured from the level whose factor is the
// largest.
void populations(double tx, double partfn, LevelTable& pop);

}  // namespace linepop
