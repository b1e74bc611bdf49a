// The molconv run: command line, conversion, messages.
#pragma once

namespace molconv {

// Runs molconv with the process's arguments and returns the exit status
// (or ends the process).
int run(int argc, char** argv);

}  // namespace molconv
