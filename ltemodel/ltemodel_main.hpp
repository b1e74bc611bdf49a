// The main program of ltemodel.
#pragma once

namespace ltemodel {

// The command-line words after the program name, for ltemodel_main.
void set_arguments(int argc, const char* const* argv);

// Reads the options and the molecule, then writes the model for every
// temperature (standard output, or the -o file through the safe output
// file) and stops the run.  A usage error or a file that cannot be read
// ends the run before any output with one line on standard error and
// status 2; a file refused for what it holds, with status 1.
void ltemodel_main();

}  // namespace ltemodel
