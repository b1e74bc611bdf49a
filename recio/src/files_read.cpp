#include "recio/files_read.hpp"

#include <unistd.h>

#include <vector>

namespace recio {

namespace {

struct FileRead {
  dev_t dev;
  ino_t ino;
  std::string name;
};

std::vector<FileRead>& files_read() {
  static std::vector<FileRead> files;
  return files;
}

// The index in files_read() of standard output's file, or -1.  Standard
// output stays the file it is at the start, so that it is compared with
// each file as that file is remembered.
long standard_output_index = -1;

}  // namespace

void remember_file_read(const struct stat& st, const std::string& name) {
  if (file_read_as(st) != nullptr) return;
  files_read().push_back({st.st_dev, st.st_ino, name});
  struct stat out {};
  if (standard_output_index < 0 && S_ISREG(st.st_mode) && fstat(1, &out) == 0 &&
      S_ISREG(out.st_mode) && out.st_dev == st.st_dev && out.st_ino == st.st_ino)
    standard_output_index = static_cast<long>(files_read().size()) - 1;
}

const char* file_read_as(const struct stat& st) noexcept {
  for (const FileRead& f : files_read())
    if (f.dev == st.st_dev && f.ino == st.st_ino) return f.name.c_str();
  return nullptr;
}

const char* standard_output_read_as() noexcept {
  if (standard_output_index < 0) return nullptr;
  return files_read()[static_cast<std::size_t>(standard_output_index)].name.c_str();
}

}  // namespace recio
