// Writing the ladder as a transition data file.
#pragma once

#include "rotlad/ladder.hpp"

namespace rotlad {

// Writes the whole transition data file for levels J = 0 .. njmax to the
// open `unit`, one list-directed record per line: level count, labels,
// level energies in K with degeneracies, and the transitions J -> J-1
// with their A coefficients (1/s) and frequencies (GHz).  A negative
// njmax writes only the titles, the count njmax+1, the headers and the
// ground level.
void write_ladder_file(int unit, int njmax, const Ladder& ladder);

}  // namespace rotlad
