/*
 * Writes the level count, labels, energies and transitions of a computed ladder, in that order.
 */
#include "rotlad/ladder_file.hpp"

#include "recio/record_io.hpp"

namespace rotlad {

void write_ladder_file(int unit, int njmax, const Ladder& ladder) {
  using recio::write_list;

  write_list(unit, {" Number of levels: "});
  write_list(unit, {njmax + 1});

  write_list(unit, {" Level labels: "});
  for (int j = 0; j <= njmax; ++j) write_list(unit, {" J =", j});

  write_list(unit, {" J+1  Level energy (K)   degeneracy : "});
  write_list(unit, {" 1   0.00     1"});  // the ground level, J = 0
  // The file numbers levels from 1, so level J is written as J + 1: the transition J = 1 -> 0
  // appears below as 2 and 1.
  for (int j = 1; j <= njmax; ++j)
    write_list(unit,
               {j + 1, "  ", energy_kelvin(ladder.ej[j]), "  ", ladder.gj[j]});

  write_list(unit, {" Ji+1   Jf+1   A(Ji-Jf) (s-1) "});
  for (int j = 1; j <= njmax; ++j)
    write_list(unit, {j + 1, "   ", j, "   ", ladder.aj[j], ladder.fghz[j]});
}

}  // namespace rotlad
