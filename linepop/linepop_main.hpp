// The main program of linepop.
#pragma once

namespace linepop {

// Asks for a transition data file, an excitation temperature and a report
// file; loads the file, computes the level populations and the line
// quantities, writes the report and stops the run.
void linepop_main();

}  // namespace linepop
