// Reading the collision part of a LAMDA file: what follows the last
// radiative transition.
//
//   NPART                          number of collision partners
//   then NPART blocks of
//   ID [text]                      partner number (1 H2, 2 para-H2, 3 ortho-H2,
//                                  4 electrons, 5 H, 6 He, 7 H+), then words
//   NCOL                           number of collisional transitions
//   NTEMP                          number of temperatures
//   T1 ... TNTEMP                  the temperatures, K, on one line
//   NCOL lines: number, upper level, lower level, NTEMP rates (cm^3 s^-1)
//
// Read by position, like the rest of the file: comment lines and text
// after '!' are passed over.  A file that ends just after its radiative
// transitions has no partners.
//
// Refused, with the line and one sentence: a count that is not a whole
// number alone on its line or is negative; a partner number outside 1 to
// 7 or given twice; no temperatures, or a temperature line whose values
// are not the announced number, a temperature of 0 or below, temperatures
// that do not increase; a transition number missing or out of order, a
// level number outside the file, an upper level equal to the lower, two
// transitions of a partner between the same two levels (either way round); a rate line holding
// more or fewer rates than temperatures, a rate that is not a number or
// is negative; more rate lines than the count announces.  As for the
// levels, a count is believed only when as many lines with values follow
// it: nothing is stored for one that is not.
#pragma once

#include <vector>

#include "molfile/collision_rates.hpp"
#include "molfile/molecule.hpp"
#include "molfile/source_lines.hpp"

namespace molfile {

// Reads the partners from the line after the one `cursor` stands on (the
// last radiative transition), for a molecule of `level_count` levels.
// Returns false with `err` set at the first fault.
bool read_collision_part(LineCursor& cursor, int level_count,
                         std::vector<CollisionPartner>& partners, ReadError& err);

}  // namespace molfile
