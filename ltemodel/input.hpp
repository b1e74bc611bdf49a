// Reading the molecule that ltemodel models.
#pragma once

#include <string>

#include "ltemodel/options.hpp"
#include "molfile/molecule.hpp"

namespace ltemodel {

enum class LoadResult {
  loaded,
  unreadable,  // the file cannot be opened or read
  refused,     // read, but refused for what it holds
};

// Reads `path` as a transition data file or a LAMDA file (told apart by
// the content unless `format` says which).  Both readers make sure of
// what the model needs: levels of weight above 0, every line between
// existing levels, its upper level above its lower, A 0 or more.  When
// the file is not loaded, `message` is what the user is to read after
// "ltemodel: ", e.g. `x.dat: cannot open: No such file or directory` or
// `co.dat:27: cannot read "x" as a real number`.
LoadResult load_molecule(const std::string& path, InputFormat format, molfile::Molecule& mol,
                         std::string& message);

}  // namespace ltemodel
