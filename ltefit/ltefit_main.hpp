// ltefit's run: the command line, the model and the observed spectrum,
// the fit, the outputs.
#pragma once

namespace ltefit {

// Keeps the arguments for ltefit_main (argv[0] is the program's name).
void set_arguments(int argc, const char* const* argv);

// The program, as recio::run_program runs it.
void ltefit_main();

}  // namespace ltefit
