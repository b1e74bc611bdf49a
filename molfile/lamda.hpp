// The reader of LAMDA molecular data files (the Leiden format).
//
// The file is read by position, never by the wording of its comment
// lines: the molecule's name, its molecular weight, the number of levels,
// one line per level (number, energy in cm^-1, statistical weight, then
// optional quantum-number text), the number of radiative transitions, one
// line per transition (number, upper level, lower level, A in s^-1, then
// optional frequency in GHz and upper energy in K).  Whatever follows the
// last transition (collision data, notes) is not read.
//
// Lines whose first non-blank character is '!' are comments; a '!' outside
// double quotes ends the values of a line.  Blank lines are passed over.
// Values are separated by blanks or tabs; a line may end in CR LF.
// Numbers take the forms 3, 3.0, 3., .5, 1.5e2, 1.5E2, 1.5D2.
#pragma once

#include <string_view>

#include "molfile/molecule.hpp"

namespace molfile {

// Reads a LAMDA molecular data file held in `text`.  Returns true and
// fills `mol`, or returns false and fills `err` (`mol` is then left
// empty).  Refused: a count that does not match the lines that follow, a
// level or transition number that is missing, out of order or out of
// range, a value that cannot be read as a number (or is out of range), a
// transition whose upper level does not lie strictly above its lower
// level, a transition that repeats the levels of an earlier one, a
// negative A, a weight of 0 or below.  Never throws but for bad_alloc.
bool read_lamda(std::string_view text, Molecule& mol, ReadError& err);

}  // namespace molfile
