// The table of units: where each unit's records come from or go to.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "recio/output_file.hpp"

namespace recio {

struct Unit {
  enum class Mode { closed, reading, writing };

  Mode mode = Mode::closed;
  int fd = -1;
  bool owns_fd = false;  // false for standard input and output
  // An output unit whose name is the process's standard output: its
  // records go into standard output's own, in the order written.
  bool via_stdout = false;
  std::string name;      // as messages show it
  long records = 0;      // records begun so far

  // Reading: buf[pos, end) holds bytes not yet consumed.
  std::unique_ptr<char[]> buf;
  std::size_t pos = 0;
  std::size_t end = 0;
  bool eof = false;

  // Writing: records not yet handed to the system.
  std::string out;
  OutputFile file;
};

inline constexpr std::size_t read_buffer_size = 64 * 1024;
inline constexpr std::size_t write_buffer_size = 64 * 1024;

// How the table reports a step it cannot do: a unit number out of range
// or a unit not open for the use asked, a file that cannot be opened,
// read, written or given its name.  The handler gets the message for the
// user ("cannot write \"out.txt\": No space left on device") and must end
// the run: it does not return.  The run sets it before any unit is used.
using UnitFailureHandler = void (*)(const char* message);
void on_unit_failure(UnitFailureHandler handler) noexcept;

// What a write to standard output that finds its pipe with no reader
// left (EPIPE) does instead of going to that handler: nullptr (the
// default) for none.  It must end the run: it does not return.
using OutputGoneHandler = void (*)();
void on_standard_output_gone(OutputGoneHandler handler) noexcept;

// Every step below that cannot be done goes to that handler.

// The unit numbered `n`, open or not.
Unit& unit_numbered(int n);

// The unit numbered `n`, which must be open for the given use.
Unit& reading_unit(int n);
Unit& writing_unit(int n);

// Connects a unit to a file by name.
void open_reading(int n, const std::string& name);
void open_writing(int n, const std::string& name);

// Adds the file of status `st`, read under the name `shown` (as messages
// show it), to the files this run has read (recio/files_read.hpp).  When
// it is standard output's file, the run ends at once, standard output's
// pending records dropped: nothing more goes into the file read.
void note_file_read(const struct stat& st, const std::string& shown);

// The same for standard input, when it is a regular file; done at its
// first read.
void note_standard_input();

// A unit number that no unit uses at this moment, the highest; -1 when
// every unit is open.
int free_unit() noexcept;

// Finishes a unit's work and releases it: an output unit's records are
// written and its file closed and given its name; an input unit's file is
// closed.  A unit that is not open is left as it is.
void finish_unit(int n);

// Finishes the output units `units` as one: first every one's records are
// written and its file closed, then each temporary file takes its name.
// A failure in writing any of them leaves every earlier file of those
// names as it was.  Units that are not open for writing are passed over.
void finish_units_together(std::span<const int> units);

// Finishes every unit open on a file, and flushes standard output, which
// stays connected to the process.
void finish_all_units();

// Hands standard output's pending records to the system, as far as it
// goes; errors are left for the next write to meet.
void flush_standard_output() noexcept;

// Releases every unit open on a file without completing its output:
// temporary files are removed.  Standard output is flushed first, as far
// as it goes.
void discard_all_units() noexcept;

// Starts reading the next record.  Returns false at the end of the unit.
bool begin_record(Unit& u);

// The next piece of the current record; `ended` tells whether the record
// ends with it.  The piece never holds the newline (nor a carriage return
// just before it).
std::string_view next_piece(Unit& u, bool& ended);

// Skips what is left of the current record.
void skip_record_rest(Unit& u);

// Writes one record (the newline is added).
void put_record(Unit& u, std::string_view record);

// Writes `bytes` as they are, as part of no record.
void put_bytes(Unit& u, std::string_view bytes);

// Hands the unit's pending records to the system.
void flush_unit(Unit& u);

}  // namespace recio
