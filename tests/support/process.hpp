// Running a built program as a real process, for end-to-end tests, and
// the temporary folders and files they use.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace testsupport {

// What a run gave: out, err and status (see Ended).
using ProcessResult = Ended;

// Runs `program` with `args` in the folder `dir`, with `input` on
// standard input: run() with those alone.  A run that does not end
// within `timeout_seconds` is killed, and a note says so at the end of
// `err`.
ProcessResult run_process(const std::string& program, const std::string& input,
                          const std::filesystem::path& dir, int timeout_seconds = 20,
                          const std::vector<std::string>& args = {});

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& content);

}  // namespace testsupport
