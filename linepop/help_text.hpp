// What `linepop --help` prints.
#pragma once

#include <string_view>

namespace linepop {

// The adjacent literals join into one string, so each line needs its own \n. The answers are named
// in the order linepop_main reads them: data file, temperature, report file; a change there must
// be repeated here.
inline constexpr std::string_view help_text =
    "Usage: linepop\n"
    "       linepop -h | --help | --version\n"
    "Asks for a transition data file, an excitation temperature (K) and a\n"
    "report file, each answer on a line of standard input, and writes the\n"
    "report: the populations in local thermodynamic equilibrium and, for\n"
    "every line, its frequency, column density per unit intensity, source\n"
    "function and relative intensity.\n"
    "\n"
    "  -h, --help print this help and stop\n"
    "  --version  print the version and stop\n"
    "\n"
    "The manual: man linepop\n";

}  // namespace linepop
