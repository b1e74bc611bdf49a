#include "molfile/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "molfile/large_pages.hpp"

namespace molfile {

namespace {

bool failed(ReadError& err, const char* doing, int error) {
  err.line = 0;
  err.what = std::string(doing) + ": " + std::strerror(error);
  return false;
}

bool too_large(ReadError& err) {
  err.line = 0;
  err.what = "larger than " + std::to_string(max_file_bytes >> 20) + " MiB; not read";
  return false;
}

// Reads from `fd` to its end into `text`.  A regular file's size is
// known ahead (from where the descriptor stands: standard input may have
// been read in part), so that it is read straight into place; one that
// gives less than that was shortened while it was read, and what was read
// of it is not what it held.
bool read_all(int fd, std::string& text, ReadError& err) {
  struct stat st {};
  std::size_t expect = 0;
  bool regular = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    regular = at >= 0 && at <= st.st_size;
    if (regular) expect = static_cast<std::size_t>(st.st_size - at);
  }
  if (expect > max_file_bytes) return too_large(err);

  constexpr std::size_t chunk = std::size_t{1} << 16;
  std::size_t have = 0;
  // One byte beyond the expected size, so that the end is seen at once;
  // a large file's room in large pages, asked for before it is touched.
  text.reserve(expect + 1);
  in_large_pages(text.data(), text.capacity());
  text.resize(expect + 1);
  while (true) {
    if (have == text.size()) {
      if (have > max_file_bytes) return too_large(err);
      text.resize(have + chunk);
    }
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(err, "cannot read", errno);
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (regular && have < expect) {
    err.line = 0;
    err.what = "the file was shortened while it was read (" + std::to_string(have) + " of " +
               std::to_string(expect) + " bytes); not read";
    return false;
  }
  text.resize(have);
  return true;
}

}  // namespace

bool read_descriptor(int fd, std::string& text, ReadError& err) {
  text.clear();
  const bool ok = read_all(fd, text, err);
  if (!ok) text.clear();
  return ok;
}

bool read_file(const std::string& path, std::string& text, ReadError& err) {
  text.clear();
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return failed(err, "cannot open", errno);
  const bool ok = read_descriptor(fd, text, err);
  ::close(fd);
  return ok;
}

}  // namespace molfile
