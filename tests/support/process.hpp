// Runs a built program as a real process, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  std::string out;  // everything written on standard output
  std::string err;  // everything written on standard error
  int status = -1;  // exit status, or 128 + signal when killed
};

// Runs `program` with `args` in the folder `dir`, with `input` on
// standard input.  The run is killed after `timeout_seconds`.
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
