// What linepop would trip over in a converted molecule.
#pragma once

#include <optional>
#include <string>

#include "molfile/molecule.hpp"

namespace molconv {

// linepop's level capacity, MAXLEV of this build.
int linepop_max_levels();

// The first value of `mol` that linepop cannot read back: an A
// coefficient outside the range of single precision, in which linepop
// reads it (a non-zero value that would become 0, or one too large).
// Sets `line` to its source line and returns the message.  The LAMDA
// reader refuses such an A itself (molfile::fits_single_precision, the
// one rule), so that this finds nothing in a molecule it has read; it is
// for molecules made otherwise.
std::optional<std::string> unreadable_by_linepop(const molfile::Molecule& mol, int& line);

}  // namespace molconv
