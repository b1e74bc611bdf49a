/*
 * Flattens a Molecule into a Model. The levels are converted to K first, and each line then copies
 * its energies and upper weight from them, so that it can be used without the level list. Level
 * numbers are 1-based and must lie within the levels, since they index them directly.
 */
#include "molfile/model.hpp"

#include <cstddef>

#include "physics/constants.hpp"

namespace molfile {

namespace {

std::string level_name(const Molecule& mol, int i) {
  const std::string& label = mol.levels[static_cast<std::size_t>(i - 1)].label;
  return label.empty() ? std::to_string(i) : label;
}

}  // namespace

Model model_from_molecule(const Molecule& mol, FileKind kind) {
  Model model;
  model.kind = kind;
  model.name = mol.name;
  model.levels.reserve(mol.levels.size());
  for (const Level& level : mol.levels) {
    // A data file leaves energy_cm at 0, so `kind` must match the reader that filled `mol`.
    const double e = kind == FileKind::lamda
                         ? level.energy_cm * phys::si::kelvin_per_wavenumber
                         : level.energy_k;
    model.levels.push_back({e, level.weight});
  }
  model.lines.reserve(mol.lines.size());
  for (const Line& line : mol.lines) {
    const ModelLevel& up = model.levels[static_cast<std::size_t>(line.upper - 1)];
    const ModelLevel& low = model.levels[static_cast<std::size_t>(line.lower - 1)];
    ModelLine out;
    out.el_k = low.energy_k;
    out.eu_k = up.energy_k;
    out.gu = up.weight;
    out.a = line.a;
    // A frequency of 0 or below counts as none given. The energy gap then supplies it: 5.532 K
    // over h / k, about 4.799e-11 K per Hz, gives about 1.153e11 Hz.
    if (line.freq_ghz && *line.freq_ghz > 0.0) {
      out.freq_hz = *line.freq_ghz * 1e9;
      out.freq_measured = true;
    } else {
      out.freq_hz = (up.energy_k - low.energy_k) / phys::si::kelvin_per_hz;
    }
    out.label = level_name(mol, line.upper) + " - " + level_name(mol, line.lower);
    out.upper = line.upper;
    out.lower = line.lower;
    out.source_line = line.line;
    model.lines.push_back(std::move(out));
  }
  model.partners = mol.partners;
  return model;
}

}  // namespace molfile
