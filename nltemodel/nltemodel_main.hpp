// The main program of nltemodel.
#pragma once

namespace nltemodel {

// The command-line words after the program name, for nltemodel_main.
void set_arguments(int argc, const char* const* argv);

// Status of a run in which some model did not converge: its rows are
// written, saying converged=false.
inline constexpr int not_converged_status = 3;

// Reads the options and the molecule, solves every model of the grid and
// writes them (standard output, or the -o file through the safe output
// file), then stops the run: status 0; 1 for a file refused for what it
// holds; 2 for a usage error or a file that cannot be read (nothing
// written then); 3 when a model did not converge.
void nltemodel_main();

}  // namespace nltemodel
