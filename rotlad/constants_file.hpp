// Reading a molecular constants file.
#pragma once

#include <string_view>

#include "rotlad/ladder.hpp"

namespace rotlad {

// Opens the file `name` (trailing blanks ignored) on `unit`, reads its
// seven values in the order njmax, dipole, c1, c2, c3, c4, c5 (each from
// the start of a new record, the rest of that record ignored) and closes
// it.  A missing file, a missing value or one that cannot be read ends the
// run in the record I/O layer.  The values are not checked here.
// `njmax_record` receives the number of the record that njmax came from,
// for messages about it.
MolConstants read_constants(int unit, std::string_view name, long& njmax_record);

}  // namespace rotlad
