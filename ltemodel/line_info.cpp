/*
 * Joins each line to its upper level and to its frequency, for the output columns that no
 * temperature changes. The frequency list runs parallel to the molecule's lines and is read only
 * for a line without a frequency of its own.
 */
#include "ltemodel/line_info.hpp"

#include <cstddef>

#include "physics/constants.hpp"

namespace ltemodel {

namespace {

std::string level_name(const molfile::Molecule& mol, int i) {
  // Level numbers start at 1 and the vector at 0, so level 1 is levels[0]; a number of 0 would
  // wrap to a huge index.
  const std::string& label = mol.levels[static_cast<std::size_t>(i - 1)].label;
  return label.empty() ? std::to_string(i) : label;
}

}  // namespace

std::vector<LineInfo> line_infos(const molfile::Molecule& mol, const std::vector<double>& freq_hz) {
  std::vector<LineInfo> out;
  out.reserve(mol.lines.size());
  for (std::size_t j = 0; j < mol.lines.size(); ++j) {
    const molfile::Line& line = mol.lines[j];
    const molfile::Level& up = mol.levels[static_cast<std::size_t>(line.upper - 1)];
    LineInfo info;
    info.upper = line.upper;
    info.lower = line.lower;
    info.label = level_name(mol, line.upper) + " - " + level_name(mol, line.lower);
    info.freq_ghz = line.freq_ghz ? *line.freq_ghz : freq_hz[j] / phys::giga;
    info.eu_k = up.energy_k;
    info.gu = up.weight;
    info.aul = line.a;
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace ltemodel
