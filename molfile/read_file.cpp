#include "molfile/read_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace molfile {

namespace {

bool failed(ReadError& err, const char* doing, int error) {
  err.line = 0;
  err.what = std::string(doing) + ": " + std::strerror(error);
  return false;
}

}  // namespace

bool read_file(const std::string& path, std::string& text, ReadError& err) {
  text.clear();
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return failed(err, "cannot open", errno);

  constexpr std::size_t chunk = 1 << 16;
  while (true) {
    const std::size_t have = text.size();
    if (have > max_file_bytes) {
      ::close(fd);
      text.clear();
      err.line = 0;
      err.what = "larger than " + std::to_string(max_file_bytes >> 20) + " MiB; not read";
      return false;
    }
    text.resize(have + chunk);
    const ssize_t n = ::read(fd, text.data() + have, chunk);
    if (n < 0 && errno == EINTR) {
      text.resize(have);
      continue;
    }
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      text.clear();
      return failed(err, "cannot read", error);
    }
    text.resize(have + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  ::close(fd);
  return true;
}

}  // namespace molfile
