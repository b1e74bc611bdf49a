// Keeping the lowest levels of a molecule.
#pragma once

#include <optional>
#include <vector>

#include "molfile/molecule.hpp"

namespace molconv {

struct Selection {
  molfile::Molecule kept;          // the kept levels in the file's order, renumbered
  std::vector<int> source_number;  // the file's number of each kept level
  int dropped_levels = 0;
  int dropped_lines = 0;
};

// Keeps the levels with the lowest energies: at most `max_levels` of them
// (on equal energies the earlier in the file first) and only those at or
// below `max_energy` K, each limit where given; then only the transitions
// between kept levels.  Levels and transitions keep the file's order.
// The selection is made in place in `mol`, which a caller done with its
// molecule gives up (std::move) rather than have it copied.
Selection select_levels(molfile::Molecule mol, std::optional<int> max_levels,
                        std::optional<double> max_energy);

}  // namespace molconv
