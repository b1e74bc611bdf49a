// The registry of temporary output files: those that exist at this
// moment and must not outlive an interrupted run.
#pragma once

#include <cstddef>

namespace recio {

// Most temporary files tracked at once (the unit table checks that it
// cannot need more).
inline constexpr std::size_t max_temp_files = 100;

// Tracks the file `path`.  Returns its slot, or -1 when every slot is
// taken or the path is too long to be a file's (PATH_MAX).  Called with
// the interrupts held (InterruptGuard), so that no temporary file exists
// untracked.
int track_temp_file(const char* path) noexcept;

// The path of the file tracked in `slot` (one that track_temp_file gave):
// the one copy of it.
const char* temp_file_path(int slot) noexcept;

// Forgets the file of `slot` (one that track_temp_file gave); -1 does
// nothing.
void untrack_temp_file(int slot) noexcept;

// Removes every tracked file.  Safe in a signal handler.
void remove_temp_files() noexcept;

}  // namespace recio
