/*
 * Runs a program through `run` with default launch conditions, and handles the folders and files
 * around it. Failures to create, open or write throw, so a broken setup stops the test instead of
 * passing as a result.
 */
#include "support/process.hpp"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

ProcessResult run_process(const std::string& program, const std::string& input,
                          const std::filesystem::path& dir, int timeout_seconds,
                          const std::vector<std::string>& args) {
  Launch launch;
  launch.args = args;
  launch.dir = dir;
  ProcessResult result = run(program, launch, input, timeout_seconds);
  if (result.hung) result.err += "\n[test harness: killed after timeout]";
  return result;
}

TempDir::TempDir() {
  // `mkdtemp` overwrites the six X's in place, so the string must be modifiable and holds the real
  // name only afterwards.
  std::string tmpl = (std::filesystem::temp_directory_path() / "rotlines-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // Errors go into `ec`, since an exception leaving a destructor would end the test program.
  std::error_code ec;
  // Folders made read-only by a test must be writable again to be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator enters a folder only on the next increment, so the permissions added here come
    // in time to list it.
    if (it->is_directory(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  // An empty file sets the fail bit on `s`, but the result is still an empty string.
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::filesystem::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace testsupport
