// Running molconv (and linepop) as real processes in a temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace molconv_test {

inline testsupport::ProcessResult run_molconv(const std::filesystem::path& dir,
                                              const std::vector<std::string>& args,
                                              const std::string& input = "") {
  return testsupport::run_process(MOLCONV_PATH, input, dir, 20, args);
}

// The hand-made LAMDA file of the tests, copied into `dir` as `name`.
inline void copy_fixture(const std::filesystem::path& dir, const std::string& name = "xy.lamda") {
  testsupport::write_file(dir / name, testsupport::read_file(std::string(MOLCONV_FIXTURES) + "/xy.lamda"));
}

// What molconv writes for fixtures/xy.lamda read under the name `source`:
// energies are cm^-1 times hc/k (10, 30 and 60 cm^-1), weights whole
// numbers, labels from the first column cut to 10 characters, the
// frequency where the file gives one.
inline std::string xy_data_file(const std::string& source) {
  return "  XY  (a made-up rotor for the tests) (LAMDA file " + source + ")  Number of levels: \n"
         " 4\n"
         "  Level labels: \n"
         "J=0\n"
         "J=1\n"
         "J=2\n"
         "J=3, a lon\n"
         "  Level  Energy (K)   degeneracy : \n"
         " 1   0.0   1\n"
         " 2   14.38768726464184   3\n"
         " 3   43.16306179392552   5\n"
         " 4   86.32612358785104   7\n"
         "  Upper  Lower  A (s-1)  Freq (GHz) \n"
         " 2    1    2.0E-05 299.7925\n"
         " 3    2    1.5E-04 599.5849\n"
         " 4    3    5.0E-04 899.3774\n"
         " 3    1    1.0E-09\n";
}

}  // namespace molconv_test
