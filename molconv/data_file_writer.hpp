// Writing a molecule as a transition data file, the layout rotlad writes.
#pragma once

#include <string>
#include <string_view>

#include "molconv/selection.hpp"

namespace molconv {

// The longest label linepop reads.
inline constexpr std::size_t label_length = 10;

// The label record of a level: its quantum-number text cut to
// label_length bytes (fewer where the cut would fall inside a UTF-8
// character: the cut comes before it), or the file's level number where
// there is none.
std::string label_record(const molfile::Level& level, int source_number);

// Writes the whole transition data file to the open `unit`, one record
// per line: a title naming the molecule and `source` (the LAMDA file), the
// level count, a title, the labels (each from the first column), a
// header, one line per level (number, energy in K, weight), a header and
// one line per transition (upper, lower, A in s^-1 and, where the LAMDA
// file gives it, the frequency in GHz).
void write_data_file(int unit, const Selection& s, std::string_view source);

}  // namespace molconv
