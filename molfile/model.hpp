// One model of a molecule's lines, whatever file it came from: a
// transition data file, a LAMDA file, or a JPL/CDMS catalogue with its
// partition-function table.  The line-modelling programs (ltemodel,
// ltespec, rotdiag) work on this alone.
//
// Energies are in K: a LAMDA or catalogue energy in cm^-1 times the exact
// h c / k; a data file's energy as written.  A line's frequency is the
// measured one wherever the file gives one (catalogue FREQ, LAMDA's
// frequency column, a data file's fourth value when it reads as a positive
// finite number, in GHz); only where none is given does it come from the
// energy difference, with the exact h / k.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "molfile/line_label.hpp"
#include "molfile/molecule.hpp"
#include "molfile/partition_table.hpp"

namespace molfile {

enum class FileKind { data, lamda, catalogue };

struct ModelLevel {
  double energy_k = 0;  // K, on the file's own zero
  double weight = 0;    // g
};

struct ModelLine {
  double freq_hz = 0;         // rest frequency, Hz
  bool freq_measured = false; // from the file's frequency column (not from energies)
  int freq_decimals = -1;     // decimals of freq in GHz that the file's digits carry;
                              // -1 where it writes none (worked out from energies)
  double el_k = 0;            // lower-level energy, K
  double eu_k = 0;            // upper-level energy, K
  double gu = 0;              // upper-level weight
  double a = 0;               // Einstein A, s^-1
  LineLabel label;            // "UPPER - LOWER": level labels (numbers where empty),
                              // or a catalogue's quantum numbers "2,1,1 - 1,1,0"
  int upper = 0, lower = 0;   // 1-based level numbers; 0 for a catalogue
  int source_line = 0;        // 1-based line of the file
};

struct Model {
  FileKind kind = FileKind::data;
  std::string name;                    // molecule name (LAMDA, data-file title, catalogue tag)
  std::vector<ModelLevel> levels;      // the level sum's terms; empty for a catalogue
  std::vector<ModelLine> lines;        // file order
  std::optional<PartitionTable> table; // Q(T) from a table (catalogue); else the level sum
  int tag = 0;                         // catalogue species tag (absolute value); 0 otherwise
  std::vector<CollisionPartner> partners;  // a LAMDA file's collision rates, where read
};

// The model of a data file or a LAMDA file already read into `mol`
// (`kind` says which; energies of a LAMDA file are taken from its cm^-1
// values).
Model model_from_molecule(const Molecule& mol, FileKind kind);

}  // namespace molfile
