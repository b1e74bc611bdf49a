#include "molconv/selection.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace molconv {

Selection select_levels(const molfile::Molecule& mol, std::optional<int> max_levels,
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
      if (!keep[i]) continue;
      if (room == 0)
        keep[i] = false;
      else
        --room;
    }
  }

  Selection s;
  s.kept.name = mol.name;
  s.kept.mol_weight = mol.mol_weight;
  std::vector<int> new_number(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!keep[i]) {
      ++s.dropped_levels;
      continue;
    }
    s.kept.levels.push_back(mol.levels[i]);
    s.source_number.push_back(static_cast<int>(i + 1));
    new_number[i] = static_cast<int>(s.kept.levels.size());
  }
  for (const molfile::Line& line : mol.lines) {
    const int u = new_number[static_cast<std::size_t>(line.upper - 1)];
    const int l = new_number[static_cast<std::size_t>(line.lower - 1)];
    if (u == 0 || l == 0) {
      ++s.dropped_lines;
      continue;
    }
    molfile::Line kept = line;
    kept.upper = u;
    kept.lower = l;
    s.kept.lines.push_back(kept);
  }
  return s;
}

}  // namespace molconv
