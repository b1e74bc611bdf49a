// Running rotlad as a real process in a temporary folder.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace rotlad_test {

inline const std::string prompts = "  Molecular constants file ? \n  Output file ? \n";

// Carbon monoxide's constants after a first record holding `njmax`.
inline std::string co_constants(const std::string& njmax) {
  return njmax + "\n0.11011\n57635.968\n0.1835\n1.7E-7\n0\n0\n";
}

// Runs rotlad in `dir` answering its prompts with `answers`.
inline testsupport::ProcessResult run_rotlad(const std::filesystem::path& dir,
                                             const std::string& answers = "mol.const\nout.dat\n") {
  return testsupport::run_process(ROTLAD_PATH, answers, dir);
}

// Texts and integers joined, e.g. cat(" ", 5, "   ") == " 5   ".
inline void append_to(std::string& s, const std::string& t) { s += t; }
inline void append_to(std::string& s, const char* t) { s += t; }
inline void append_to(std::string& s, long long v) { s += std::to_string(v); }
template <typename... Parts>
std::string cat(const Parts&... parts) {
  std::string s;
  (append_to(s, parts), ...);
  return s;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace rotlad_test
