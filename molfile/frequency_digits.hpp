// The digits a file gives for each line's frequency, so that a table
// shows them all and no more.
#pragma once

#include <string_view>

#include "molfile/model.hpp"

namespace molfile {

// The decimals that the number written as `text` carries: the digits
// after its point, less its power of ten ("115.2712018": 7,
// "2.305380E+02": 4, "115": 0, "1.2e3": -2).
int written_decimals(std::string_view text) noexcept;

// Sets freq_decimals of each line of `model` whose frequency the file
// `text` writes (freq_measured): a LAMDA file's fifth value of the
// transition's line, a data file's fourth, in GHz, never below 0.
void note_frequency_decimals(std::string_view text, Model& model);

}  // namespace molfile
