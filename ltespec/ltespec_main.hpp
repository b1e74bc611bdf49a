// ltespec's run: the command line (or model file), the files, the
// spectrum, the outputs.
#pragma once

namespace ltespec {

// Keeps the arguments for ltespec_main (argv[0] is the program's name).
void set_arguments(int argc, const char* const* argv);

// The program, as recio::run_program runs it.
void ltespec_main();

}  // namespace ltespec
