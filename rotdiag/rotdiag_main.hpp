// The run of rotdiag: read the molecule and the measured lines, fit, and
// write the answer, the table and the plot.
#pragma once

namespace rotdiag {

// The command line's words, before the run.
void set_arguments(int argc, const char* const* argv);

// The program, under recio::run_program.
void rotdiag_main();

}  // namespace rotdiag
