// Unit numbers.
//
// A unit is a small integer naming an open sequential text stream: units
// 0 .. max_unit.  Two are connected from the start: stdin_unit, standard
// input, and stdout_unit, standard output (the terminal, in a dialogue).
// Other units are connected to files by open_unit (recio/record_io.hpp).
#pragma once

namespace recio {

inline constexpr int stdin_unit = 5;
inline constexpr int stdout_unit = 6;
inline constexpr int max_unit = 99;

}  // namespace recio
