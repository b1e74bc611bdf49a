// The text of a file, read into memory as far as a reader needs it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "molfile/molecule.hpp"

namespace molfile {

// A file read with read(), never mapped, from its start as far as asked:
// a reader that needs only the beginning of a large file (a LAMDA reader
// stops after the radiative transitions) reads only that.  A file that
// another process shortens while it is read is refused with a message,
// where a mapping would end the process with SIGBUS.  The descriptor it
// is read from stays open as long as the object, so that the file read
// can be told apart from the outputs by its identity.
class FileText {
 public:
  FileText() = default;
  ~FileText();
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  // Opens `path` (a name as given; "-" has no special meaning here), or
  // takes standard input, and reads the first part of it.  Returns false
  // with err.what set (err.line = 0) as read_file does.
  bool open(const std::string& path, ReadError& err);
  bool open_standard_input(ReadError& err);

  // Reads at least as much again as has been read, or to the end.
  // Returns false with err.what set (err.line = 0) when the file cannot
  // be read, is larger than max_file_bytes (read_file.hpp), or gives
  // fewer bytes than its size said (it was shortened meanwhile).
  bool read_more(ReadError& err);

  // Reads to the end; false as read_more.
  bool read_all(ReadError& err);

  // Whether the end of the file has been read.
  bool complete() const noexcept { return at_end_; }

  // What has been read: the whole file once complete().
  std::string_view text() const noexcept { return {data_.get(), size_}; }

  // The descriptor the text is read from (0 for standard input), or -1.
  int descriptor() const noexcept { return fd_; }

 private:
  bool start(int fd, bool owned, ReadError& err);
  bool fill(std::size_t wanted, ReadError& err);
  void release() noexcept;

  int fd_ = -1;
  bool owns_fd_ = false;  // false for standard input
  bool regular_ = false;
  std::size_t expected_ = 0;  // a regular file's size from where it is read
  std::unique_ptr<char[]> data_;  // only the first size_ bytes are set
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool at_end_ = false;
};

}  // namespace molfile
