// The transition data file: the format rotlad writes and linepop reads.
#pragma once

#include <string_view>

#include "molfile/molecule.hpp"
#include "molfile/read_warning.hpp"

namespace molfile {

// Reads a transition data file held in `text`: a title line (kept,
// trimmed, as the molecule's name), the level count, a title, one label
// line per level (its first 10 bytes, or fewer where the 10th byte falls
// inside a UTF-8 character, blanks trimmed), a header, one
// line per level (number, not used; energy in K; weight), a header, then
// one line per transition to the end of the text (upper level, lower
// level, A in s-1; anything after is ignored).  A must be representable
// in single precision, as linepop reads it, but is kept as written, in
// double precision.
// Level and transition lines are read up to their 120th character; blank
// lines are passed over only before the level count.  It accepts exactly
// the files linepop's loader accepts, without its capacities: at least
// one level, weights above 0, every transition between existing levels,
// its upper level above its lower, and A 0 or more.  Returns true and
// fills `mol`, or returns false and fills `err`.  `warnings`, when given,
// receives a warning for a file whose last transition line ends without
// a newline just after a value read (cut short inside it, perhaps): linepop
// reads such a file, so it is not refused.  A level count is believed,
// and its levels stored, only once the file holds its labels and as many
// level lines; the labels are taken last.  Never throws but for lack of
// memory.
bool read_data_file(std::string_view text, Molecule& mol, ReadError& err,
                    ReadWarnings* warnings = nullptr);

}  // namespace molfile
