/*
 * Marks the levels to keep by energy, then by count, and compacts levels and transitions to the
 * front of their own vectors. A table from old to new level numbers links the two passes: the
 * level pass fills it, and the line pass uses it to renumber or drop each transition.
 */
#include "molconv/selection.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

namespace molconv {

Selection select_levels(molfile::Molecule mol, std::optional<int> max_levels,
                        std::optional<double> max_energy) {
  const std::size_t n = mol.levels.size();
  std::vector<bool> keep(n, true);
  if (max_energy)
    for (std::size_t i = 0; i < n; ++i) keep[i] = mol.levels[i].energy_k <= *max_energy;
  if (max_levels) {
    std::vector<std::size_t> by_energy(n);
    std::iota(by_energy.begin(), by_energy.end(), std::size_t{0});
    std::stable_sort(by_energy.begin(), by_energy.end(), [&](std::size_t a, std::size_t b) {
      return mol.levels[a].energy_k < mol.levels[b].energy_k;
    });
    std::size_t room = static_cast<std::size_t>(std::max(*max_levels, 0));
    for (const std::size_t i : by_energy) {
      // A level above the energy limit uses up no room.
      if (!keep[i]) continue;
      if (room == 0)
        keep[i] = false;
      else
        --room;
    }
  }

  // In place: the molecule is the selection's own copy, or given up to it.
  Selection s;
  s.source_number.reserve(n);
  // 0 means dropped, as kept levels count from 1: keeping levels 1 and 3 of 3 gives {1, 0, 2}, so
  // transition 3-1 becomes 2-1 and 3-2 goes.
  std::vector<int> new_number(n, 0);
  std::size_t kept_levels = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!keep[i]) {
      ++s.dropped_levels;
      continue;
    }
    if (kept_levels != i) mol.levels[kept_levels] = std::move(mol.levels[i]);
    s.source_number.push_back(static_cast<int>(i + 1));
    new_number[i] = static_cast<int>(++kept_levels);
  }
  mol.levels.resize(kept_levels);
  std::size_t kept_lines = 0;
  for (std::size_t j = 0; j < mol.lines.size(); ++j) {
    molfile::Line& line = mol.lines[j];
    // upper and lower are 1-based and must lie within 1 to n to index the table.
    const int u = new_number[static_cast<std::size_t>(line.upper - 1)];
    const int l = new_number[static_cast<std::size_t>(line.lower - 1)];
    if (u == 0 || l == 0) {
      ++s.dropped_lines;
      continue;
    }
    line.upper = u;
    line.lower = l;
    if (kept_lines != j) mol.lines[kept_lines] = std::move(line);
    ++kept_lines;
  }
  mol.lines.resize(kept_lines);
  s.kept = std::move(mol);
  return s;
}

}  // namespace molconv
