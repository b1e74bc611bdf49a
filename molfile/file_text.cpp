#include "molfile/file_text.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "molfile/read_file.hpp"

namespace molfile {

FileText::~FileText() { release(); }

void FileText::release() noexcept {
  if (map_ != nullptr) ::munmap(map_, map_size_);
  map_ = nullptr;
  map_size_ = 0;
  read_.clear();
  text_ = {};
}

bool FileText::open(const std::string& path, ReadError& err) {
  release();
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    err.line = 0;
    err.what = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                       static_cast<std::size_t>(st.st_size) <= max_file_bytes;
  if (regular) {
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      ::close(fd);
      map_ = map;
      map_size_ = size;
      text_ = std::string_view(static_cast<const char*>(map), size);
      return true;
    }
  }
  // Not a regular file, empty, too large, or not mappable: read as it
  // comes.
  const bool ok = read_descriptor(fd, read_, err);
  ::close(fd);
  if (!ok) return false;
  text_ = read_;
  return true;
}

}  // namespace molfile
