// What the output shows of a line besides its temperature-dependent
// quantities.
#pragma once

#include <string>
#include <vector>

#include "molfile/molecule.hpp"

namespace ltemodel {

struct LineInfo {
  int upper = 0;         // 1-based level numbers
  int lower = 0;
  std::string label;     // "UPPER - LOWER" from the level labels (numbers where empty)
  double freq_ghz = 0;   // the file's own frequency, or else the one from the energies
  double eu_k = 0;       // upper level energy on the file's own scale, K
  double gu = 0;         // upper level weight
  double aul = 0;        // Einstein A, s-1
};

// One per line of `mol`, in file order; `freq_hz` holds the frequencies
// from the energies.
std::vector<LineInfo> line_infos(const molfile::Molecule& mol, const std::vector<double>& freq_hz);

}  // namespace ltemodel
