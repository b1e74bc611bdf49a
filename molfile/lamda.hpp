// The reader of LAMDA molecular data files (the Leiden format).
//
// The file is read by position, never by the wording of its comment
// lines: the molecule's name, its molecular weight, the number of levels,
// one line per level (number, energy in cm^-1, statistical weight, then
// optional quantum-number text), the number of radiative transitions, one
// line per transition (number, upper level, lower level, A in s^-1, then
// optional frequency in GHz and upper energy in K).  Whatever follows the
// last transition (collision data, notes) is not read, but by
// read_lamda_with_collisions.
//
// Lines whose first non-blank character is '!' are comments; a '!' outside
// double quotes ends the values of a line.  Blank lines are passed over.
// Values are separated by blanks or tabs; a line may end in CR LF.
// Numbers take the forms 3, 3.0, 3., .5, 1.5e2, 1.5E2, 1.5D2.
#pragma once

#include <string_view>

#include "molfile/file_text.hpp"
#include "molfile/molecule.hpp"
#include "molfile/read_warning.hpp"

namespace molfile {

// Reads a LAMDA molecular data file held in `text`.  Returns true and
// fills `mol`, or returns false and fills `err` (`mol` is then left
// empty).  Refused: a count that does not match the lines that follow, a
// level or transition number that is missing, out of order or out of
// range, a value that cannot be read as a number (or is out of range), a
// transition whose upper level does not lie strictly above its lower
// level, a transition that repeats the levels of an earlier one, a
// negative A or one that single precision cannot hold (see
// fits_single_precision), a weight of 0 or below, a frequency of 0 or
// below or beyond the range of a double in Hz.
//
// A file read is not refused for these, which `warnings` (when given)
// receives, in the order of the file: a frequency that is not the one its
// levels' energies give, c (E_u - E_l), within the precision the three
// numbers are written with and at least within 1 part in 10^4; a file
// that ends without a newline just after a value read in its last line
// (cut short inside that value, perhaps).
//
// Memory: a count is believed only when as many lines with values follow
// it; the levels or transitions of one that is not are read without
// being stored, to the line where the read fails.  Never throws but for
// bad_alloc.
bool read_lamda(std::string_view text, Molecule& mol, ReadError& err,
                ReadWarnings* warnings = nullptr);

// The same, reading the collision part too into mol.partners (see
// collisions.hpp for its layout and what is refused in it); a file that
// ends after its radiative transitions has no partners.
bool read_lamda_with_collisions(std::string_view text, Molecule& mol, ReadError& err,
                                ReadWarnings* warnings = nullptr);

enum class FileRead {
  read,        // the file was read
  refused,     // refused for what it holds
  unreadable,  // it could not be read (err says why, line 0)
};

// The same from the file that `file` has opened, read only as far as the
// reader needs: the part after the line that follows the last radiative
// transition (the collision rates) is never read.  The answer is the one
// read_lamda gives for the whole file.
FileRead read_lamda(FileText& file, Molecule& mol, ReadError& err,
                    ReadWarnings* warnings = nullptr);

// The rule for A in every reader of molecule files: a value that single
// precision holds, as linepop reads it (and as molconv writes it for
// linepop): 0, or a magnitude neither above the largest single (3.4e38)
// nor so small that it becomes 0 there (below about 7e-46).
bool fits_single_precision(double a) noexcept;

}  // namespace molfile
