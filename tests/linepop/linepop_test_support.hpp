// Shared by linepop's tests: fixtures, and runs of the built program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linepop/tables.hpp"
#include "recio/record_io.hpp"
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

// Tests that call the loader in-process: the end of a run throws
// recio::RunEnded.
class InProcess : public ::testing::Test {
 protected:
  void SetUp() override { recio::set_end_handler(recio::throw_run_ended); }

  // Loads a copy of the fixture `name` from a temporary folder.
  void load(const std::string& name) {
    const auto path = dir_ / name;
    testsupport::write_file(path, fixture(name));
    linepop::getspec(recio::Text<80>(path.string()));
  }

  testsupport::TempDir dir_;
};

}  // namespace linepop_test
