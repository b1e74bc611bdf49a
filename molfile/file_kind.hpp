// Telling a LAMDA file from a transition data file by its content.
#pragma once

#include <string_view>

namespace molfile {

// Whether `text` starts the way a LAMDA molecular data file does: a first
// line that is a comment (its first non-blank character a "!"), then,
// passing over comment and blank lines, a name line, a line whose first
// value is a number (the molecular weight), a line whose first value is
// a whole number (the number of levels) and a line that starts with the
// number 1 (the first level).  A transition data file
// fails the first test, or, with a title that starts with "!", the
// later ones (its label lines hold no numbers where the LAMDA layout has
// them).
bool looks_like_lamda(std::string_view text);

}  // namespace molfile
