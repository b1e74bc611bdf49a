// Reading the molecule that ltemodel models.
#pragma once

#include <string>

#include "ltemodel/options.hpp"
#include "molfile/molecule.hpp"

namespace ltemodel {

// Reads `path` as a transition data file or a LAMDA file (told apart by
// the content unless `format` says which), and checks what the model
// needs: every line's upper level above its lower level and its A
// coefficient 0 or above.  Returns false with `message` set to what the
// user is to read after "ltemodel: ", e.g. `cannot open "x.dat": No such
// file or directory` or `co.dat:27: cannot read "x" as a real number`.
bool load_molecule(const std::string& path, InputFormat format, molfile::Molecule& mol,
                   std::string& message);

}  // namespace ltemodel
