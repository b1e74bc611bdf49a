// The rotlad dialogue and run.
#pragma once

namespace rotlad {

// Asks for the constants file and the output file, reads the constants,
// computes the ladder up to min(njmax, MAXJ), writes the transition data
// file and stops the run.
void rotlad_main();

}  // namespace rotlad
