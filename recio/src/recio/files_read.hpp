// The files this run has read, by identity (device and inode): an output
// that is one of them would destroy the input it was made from.
#pragma once

#include <sys/stat.h>

#include <string>

namespace recio {

// Remembers the file of status `st`, read under `name`.
void remember_file_read(const struct stat& st, const std::string& name);

// The name under which the file of status `st` was read, or nullptr when
// it is none of the files read.
const char* file_read_as(const struct stat& st) noexcept;

// The name under which standard output's file was read, or nullptr.  Only
// a regular file counts: one terminal, pipe or device serving as both the
// input and the output is normal use.
const char* standard_output_read_as() noexcept;

}  // namespace recio
