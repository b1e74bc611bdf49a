// Output files that never destroy data.
#pragma once

#include <string>

namespace recio {

// Where the records of an output unit go.
//
// A regular file, or a name that does not exist yet, is written through a
// temporary file in the same folder, which takes the name only when the
// unit is closed; until then any earlier file of that name stays as it
// was.  The file replaced keeps its permissions, without the set-user-ID,
// set-group-ID and sticky bits.  A symbolic link is followed: the file it
// names is replaced; but another user's link in a sticky world-writable
// folder (as /tmp) is refused, unless it is the folder owner's.
// Anything else (a terminal, a pipe, a device such as /dev/null, or a
// descriptor already open, as /dev/stdout and /dev/fd/N name) is written
// directly.
struct OutputFile {
  std::string final_path;  // the file that the temporary file replaces
  // The temporary file: its slot in the registry (recio/temp_files.hpp),
  // which holds its path; -1 when the file is written directly.
  int temp_slot = -1;

  bool through_temp_file() const noexcept { return temp_slot >= 0; }
};

// Opens `name` for writing as described above.  Returns the descriptor,
// or -1 with errno set (nothing is left behind then).  The temporary file
// is tracked (recio/temp_files.hpp) from the moment it exists until it
// takes its name or is abandoned, so that an interrupt removes it.
int open_output(const std::string& name, OutputFile& out);

// Gives the temporary file its final name.  Returns false with errno set.
// Called with the interrupts held (InterruptGuard): one that is waiting
// ends the run just before the rename, and none can end it during it.
bool commit_output(OutputFile& out);

// The file that writing to `name` would replace or create, as
// open_output finds it (links followed): its device and inode when it
// exists, else those of the folder it would be made in and its name
// there.  False when it is no regular file nor a name still free (a
// terminal, a pipe, a device, a descriptor), or cannot be looked at.
struct OutputIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  std::string entry;  // the name in the folder, for a file not yet made
  bool operator==(const OutputIdentity&) const = default;
};
bool output_identity(const std::string& name, OutputIdentity& id);

// Removes the temporary file, if any, and forgets it.
void abandon_output(OutputFile& out) noexcept;

// The two sides of the rename in commit_output.  For tests only: an
// observer set here is called at each, so that an interrupt can be made
// to arrive at an exact point of the commit.  nullptr removes it.
enum class CommitPoint { before_rename, after_rename };
void observe_commits(void (*observer)(CommitPoint)) noexcept;

}  // namespace recio
