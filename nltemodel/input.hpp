// Reading the molecule of a run: a LAMDA file with its collision rates.
#pragma once

#include <string>
#include <vector>

#include "molfile/model.hpp"
#include "molfile/molecule.hpp"

namespace nltemodel {

enum class InputStatus { read, unreadable, refused };

struct Input {
  InputStatus status = InputStatus::read;
  std::string message;                // "FILE:LINE: what" when not read
  std::vector<std::string> warnings;  // "FILE:LINE: what" each
  molfile::Molecule molecule;
  molfile::Model model;
};

// Reads `path` ("-": standard input).  A transition data file, a
// catalogue and a LAMDA file without collision partners are refused,
// saying that ltemodel models them in LTE.
Input read_input(const std::string& path);

}  // namespace nltemodel
