// Reading a whole file into memory.
#pragma once

#include <cstddef>
#include <string>

#include "molfile/molecule.hpp"

namespace molfile {

// The largest file read_file takes.
inline constexpr std::size_t max_file_bytes = std::size_t{256} << 20;

// Reads the whole file `path` into `text`.  Returns false with err.what
// set (err.line = 0) when it cannot be opened or read, is larger than
// max_file_bytes, or is a regular file that gives fewer bytes than its
// size (another program shortened it meanwhile).
bool read_file(const std::string& path, std::string& text, ReadError& err);

// The same from the open descriptor `fd` (standard input, say), to its
// end; `fd` stays open.
bool read_descriptor(int fd, std::string& text, ReadError& err);

}  // namespace molfile
