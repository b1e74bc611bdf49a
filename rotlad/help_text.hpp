// What `rotlad --help` prints.
#pragma once

#include <string_view>

namespace rotlad {

// The command line tests expect "Usage: rotlad" as the first line, "man rotlad" at the end of a
// line and no question mark anywhere, so a new wording has to keep to that.
inline constexpr std::string_view help_text =
    "Usage: rotlad\n"
    "       rotlad -h | --help | --version\n"
    "Asks for a molecular constants file and an output file, each answer on\n"
    "a line of standard input, computes the rotational ladder of the\n"
    "diatomic molecule (level energies, degeneracies, line frequencies and\n"
    "Einstein A coefficients) and writes it as a transition data file.\n"
    "\n"
    "  -h, --help print this help and stop\n"
    "  --version  print the version and stop\n"
    "\n"
    "The manual: man rotlad\n";

}  // namespace rotlad
