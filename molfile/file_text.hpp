// The text of a whole file, without copying where that can be avoided.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "molfile/molecule.hpp"

namespace molfile {

// A regular file is mapped into memory, so that only the pages a reader
// looks at are loaded (a LAMDA reader stops after the radiative
// transitions, well before the end of a large file); anything else (a
// pipe, a terminal) is read whole with read_file.  The text lives as long
// as the object.  A mapped file that another process shortens while it
// is being read ends the process with SIGBUS.
class FileText {
 public:
  FileText() = default;
  ~FileText();
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  // Opens `path` (a name as given; "-" has no special meaning here).
  // Returns false with err.what set (err.line = 0) as read_file does.
  bool open(const std::string& path, ReadError& err);

  std::string_view text() const noexcept { return text_; }

 private:
  void release() noexcept;

  void* map_ = nullptr;
  std::size_t map_size_ = 0;
  std::string read_;
  std::string_view text_;
};

}  // namespace molfile
