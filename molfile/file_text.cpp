#include "molfile/file_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "molfile/read_file.hpp"

namespace molfile {

namespace {

// The first part read: the whole of most LAMDA files' part before the
// collision rates.
constexpr std::size_t first_part = std::size_t{16} << 10;

bool failed(ReadError& err, std::string what) {
  err.line = 0;
  err.what = std::move(what);
  return false;
}

}  // namespace

FileText::~FileText() { release(); }

void FileText::release() noexcept {
  if (owns_fd_) ::close(fd_);
  fd_ = -1;
  owns_fd_ = false;
  regular_ = false;
  expected_ = 0;
  data_.reset();
  size_ = capacity_ = 0;
  at_end_ = false;
}

bool FileText::open(const std::string& path, ReadError& err) {
  release();
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return failed(err, std::string("cannot open: ") + std::strerror(errno));
  return start(fd, true, err);
}

bool FileText::open_standard_input(ReadError& err) {
  release();
  return start(0, false, err);
}

bool FileText::start(int fd, bool owned, ReadError& err) {
  fd_ = fd;
  owns_fd_ = owned;
  // A regular file's size, from where the descriptor stands (standard
  // input may have been read in part).
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    regular_ = at >= 0 && at <= st.st_size;
    if (regular_) expected_ = static_cast<std::size_t>(st.st_size - at);
  }
  if (expected_ > max_file_bytes)
    return failed(err, "larger than " + std::to_string(max_file_bytes >> 20) + " MiB; not read");
  if (fill(first_part, err)) return true;
  release();
  return false;
}

bool FileText::read_more(ReadError& err) { return fill(std::max(2 * size_, first_part), err); }

bool FileText::read_all(ReadError& err) {
  while (!at_end_)
    if (!read_more(err)) return false;
  return true;
}

bool FileText::fill(std::size_t wanted, ReadError& err) {
  // A regular file is read to its size and one byte beyond, where the end
  // is then seen at once.
  if (regular_ && wanted > expected_) wanted = expected_ + 1;
  while (!at_end_ && size_ < wanted) {
    if (size_ == capacity_) {
      if (size_ > max_file_bytes)
        return failed(err, "larger than " + std::to_string(max_file_bytes >> 20) + " MiB; not read");
      std::size_t grown = 2 * capacity_;
      if (regular_) grown = std::min(grown, expected_ + 1);  // no more than the file
      grown = std::max(grown, wanted);
      std::unique_ptr<char[]> bigger(new char[grown]);
      if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
      data_ = std::move(bigger);
      capacity_ = grown;
    }
    const ssize_t n = ::read(fd_, data_.get() + size_, capacity_ - size_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(err, std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) at_end_ = true;
    size_ += static_cast<std::size_t>(n);
  }
  if (at_end_ && regular_ && size_ < expected_)
    return failed(err, "the file was shortened while it was read (" + std::to_string(size_) +
                           " of " + std::to_string(expected_) + " bytes); not read");
  return true;
}

}  // namespace molfile
