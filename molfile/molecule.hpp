// A molecule's levels and radiative transitions, as read from a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "molfile/collision_rates.hpp"

namespace molfile {

struct Level {
  double energy_k = 0;   // energy in K (LAMDA: cm^-1 * phys::kelvin_per_wavenumber)
  double energy_cm = 0;  // energy in cm^-1 as read (LAMDA only; 0 for a data file)
  double weight = 0;     // statistical weight
  std::string label;     // quantum numbers, quotes removed, blanks trimmed; may be empty
  int line = 0;          // 1-based line of the source file where the level stands
};

struct Line {                      // one radiative transition
  int upper = 0, lower = 0;        // 1-based level positions in Molecule::levels
  double a = 0;                    // Einstein A, s^-1
  std::optional<double> freq_ghz;  // frequency as the file gives it, if it does
  std::optional<double> eup_k;     // upper energy as the file gives it, if it does
  int line = 0;                    // 1-based source line
};

struct Molecule {
  std::string name;       // LAMDA: molecule name; data file: first line trimmed
  double mol_weight = 0;  // LAMDA only
  std::vector<Level> levels;
  std::vector<Line> lines;
  std::vector<CollisionPartner> partners;  // LAMDA, read by read_lamda_with_collisions only
};

// Why a file was not read.
struct ReadError {
  int line = 0;      // 1-based line of the fault (0 if none applies)
  std::string what;  // one short sentence, no file name, no newline
};

}  // namespace molfile
