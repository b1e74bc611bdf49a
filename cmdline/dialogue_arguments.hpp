// The command line of a program that holds a dialogue: it takes no
// arguments, apart from --help (or -h) and --version.
#pragma once

#include <string_view>

namespace cmdline {

// Answers the arguments of such a program, called only when there are
// some (argc > 1):
//   PROG --help     writes `help` on standard output, status 0 (-h too);
//   PROG --version  writes "PROG (rotlines) VERSION", status 0;
//   anything else   one line on standard error, status 2:
//                   PROG: unexpected argument "ARG". Try 'PROG --help'.
//                   naming the first argument that is not understood.
// A write to standard output that fails is one line on standard error,
// status 2.  Returns the exit status.
int answer_arguments(int argc, const char* const* argv, const char* program, std::string_view help);

}  // namespace cmdline
