// What a reader notices in a file it reads without refusing it.
#pragma once

#include <string>
#include <vector>

namespace molfile {

// One thing to tell the user: the 1-based line it concerns (0 if none)
// and one short sentence, no file name, no newline.  The caller prints
// each as one line, "<program>: <file>:<line>: warning: <what>".
struct ReadWarning {
  int line = 0;
  std::string what;
};

using ReadWarnings = std::vector<ReadWarning>;

}  // namespace molfile
