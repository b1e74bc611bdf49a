// Shared by linepop's tests: fixtures, and runs of the built program.
#pragma once

#include <filesystem>
#include <string>

#include "support/process.hpp"

namespace linepop_test {

inline const std::filesystem::path fixtures = LINEPOP_FIXTURES;

// The three prompts, as the dialogue shows them.
inline const std::string prompts =
    "  Molecular transition data file ? \n"
    "  Excitation temperature ?\n"
    "  Output file ? \n";

inline std::string fixture(const std::string& name) {
  return testsupport::read_file(fixtures / name);
}

// Runs linepop in `dir`, answering the prompts with `data`, `tx` and
// `report`.
inline testsupport::ProcessResult run_linepop(const testsupport::TempDir& dir,
                                              const std::string& data,
                                              const std::string& tx,
                                              const std::string& report) {
  return testsupport::run_process(LINEPOP_PATH, data + "\n" + tx + "\n" + report + "\n",
                                  dir.path());
}

}  // namespace linepop_test
