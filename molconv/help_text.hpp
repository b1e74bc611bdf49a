// What `molconv --help` prints.
#pragma once

#include <string_view>

namespace molconv {

// Holds the whole help as one string, which print_help in molconv_main.cpp cuts at each newline
// and writes one record per line. The text must end in a newline: that loop resumes one past the
// newline it found, so an unterminated last line would send it back to the start.
inline constexpr std::string_view help_text =
    "Usage: molconv [--max-levels N] [--max-energy K] INPUT OUTPUT\n"
    "       molconv -h | --help | --version\n"
    "Converts the LAMDA molecular data file INPUT into the transition data file\n"
    "OUTPUT that linepop reads: the levels with their energies in K (cm-1 times\n"
    "hc/k), weights and quantum numbers as labels, and the radiative transitions\n"
    "with their A coefficients and frequencies.  INPUT - reads standard input,\n"
    "OUTPUT - writes standard output.\n"
    "\n"
    "  --max-levels N  keep only the N lowest levels and the transitions\n"
    "                  between them\n"
    "  --max-energy K  keep only the levels at or below K kelvin and the\n"
    "                  transitions between them\n"
    "  -h, --help      print this help and stop\n"
    "  --version       print the version and stop\n"
    "\n"
    "The manual: man molconv\n";

}  // namespace molconv
