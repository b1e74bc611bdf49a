// Record-oriented text I/O on numbered units.
//
// A unit is a small integer naming an open sequential text stream (see
// recio/units.hpp): stdin_unit is standard input and stdout_unit standard
// output; other units are connected to files by open_unit and released by
// close_unit.  A record is one line.
// Every operation starts at the beginning of a record and ends at the end
// of one.
//
// None of these operations returns an error: a read or write that cannot
// be done (a file that cannot be opened or written, a value that cannot be
// read, an unexpected end of file) prints one line on standard error
// naming the program, the file and the record, removes any output not yet
// complete, and ends the run.  Its status says whose fault it was: a file
// opened `old` was read, and a value in it that cannot be read, a record
// short of values or an end come too soon refuses it for what it holds
// (refused_status); the same on standard input (the answers to the
// program's questions), and every file that cannot be opened, read or
// written, is a failure (failure_status).
#pragma once

#include <exception>
#include <initializer_list>
#include <span>
#include <string_view>

#include "recio/list_item.hpp"
#include "recio/text.hpp"
#include "recio/units.hpp"

namespace recio {

// Exit statuses: a run that ends normally gives 0; one whose input was
// refused for what it holds gives refused_status (the program says why);
// one ended by a failure gives failure_status; an interrupt gives 128 plus
// the signal's number.
inline constexpr int refused_status = 1;
inline constexpr int failure_status = 2;

enum class Status {
  old,      // the file must exist; it is read
  unknown,  // the file is created, or its previous content replaced
};

enum class AtEnd {
  fail,    // reaching the end of the unit is a failure
  report,  // read_text returns false instead
};

// Connects `unit` to the file whose path is `name` without trailing
// blanks.  A file opened `unknown` is written to a temporary file beside it
// and takes its name when the unit is closed, so that a run that fails
// leaves any earlier file of that name as it was.
void open_unit(int unit, std::string_view name, Status status);

// Flushes and releases the unit.  Closing a unit that is not open does
// nothing.
void close_unit(int unit);

// The files a run has read.  A file opened `old` is one of them, and so is
// standard input, from its first read through stdin_unit, when it is a
// regular file.  No output goes into one of them: opening a unit
// `unknown` on one (however named: another name, a hard or symbolic link)
// ends the run before anything is written, and standard output that is a
// regular file read (`prog input >> input`) ends the run as soon as that
// file counts as read, its pending records dropped.
//
// A file that the program reads by itself, not through a unit (a whole
// file read at once), is added to them by one of these, called once it
// has been read, before anything is written:
//   note_file_read(fd, name)      the file open on descriptor `fd`, whose
//                                 name is `name` (as messages show it);
//   note_file_read(name)          the file that `name` now names;
//   note_standard_input_read()    standard input, read by the program.
// Only a regular file is added: a terminal, pipe or device may serve as
// both input and output.
void note_file_read(int fd, std::string_view name);
void note_file_read(std::string_view name);
void note_standard_input_read();

// Writes `bytes` as the whole content of the file `name` (as given: no
// blanks are trimmed, and "-" is a file name like any other), with the
// protections of a unit opened `unknown` and closed: the bytes go to a
// temporary file beside it, which takes the name only once complete; a
// planted link is refused; a file this run has read is refused; a name
// that is standard output's file is written through standard output.  A
// failure is one line on standard error and ends the run with status 2,
// the earlier file left as it was.  For outputs made whole in memory
// (images, documents).
void write_file(std::string_view name, std::string_view bytes);

// Writes `bytes` as they are into the output unit `unit`, as part of no
// record: for outputs made whole in memory (images, documents) that are
// to be finished together with others (close_units_together).
void write_bytes(int unit, std::string_view bytes);

// Closes the output units `units` as one, for a run whose outputs are all
// or nothing: every one is written out and closed first, and only then
// does each take its name, so that a failure in writing any of them (or
// an interrupt before the names are given) leaves every earlier file of
// those names as it was.
void close_units_together(std::initializer_list<int> units);

// Whether the output names `a` and `b` would write one file: the same
// device and inode, links followed as an output unit follows them, or for
// a file not yet made, the same folder (by device and inode) and the same
// name in it.  Names that are no regular file (a terminal, a pipe, a
// device) never count as one.
bool same_output_file(std::string_view a, std::string_view b);

// Reads the next record into `var`: its first var.size() characters,
// blank-padded when the record is shorter.  With AtEnd::report, returns
// false (reading nothing) when the unit holds no further record.
bool read_text(int unit, std::span<char> var, AtEnd at_end = AtEnd::fail);
template <std::size_t N>
bool read_text(int unit, Text<N>& var, AtEnd at_end = AtEnd::fail) {
  return read_text(unit, var.chars(), at_end);
}

// Reads the next record into `var` as read_text does, for a file name: a
// record that holds more than var.size() characters before its trailing
// blanks ends the run (a name cut short would name another file).
void read_name(int unit, std::span<char> var);
template <std::size_t N>
void read_name(int unit, Text<N>& var) {
  read_name(unit, var.chars());
}

// The number of the unit's current record: the last one begun (1 for the
// first record of a file).
long record_number(int unit);

// Writes `var` as one record, exactly as it stands.
void write_text(int unit, std::string_view var);
template <std::size_t N>
void write_text(int unit, const Text<N>& var) {
  write_text(unit, var.view());
}

// The reads and writes of items take them as a braced list, as in
// read_list(5, {&tx}), or as a span (a vector of items, say) when their
// number is known only as the program runs.

// List-directed read of the items, starting at the next record.  Values
// are separated by blanks or by one comma; records without values are
// passed over; the rest of the record holding the last value is skipped.
void read_list(int unit, std::span<const ListItem> items);
inline void read_list(int unit, std::initializer_list<ListItem> items = {}) {
  read_list(unit, std::span<const ListItem>(items.begin(), items.size()));
}

// The same rules over `text`, which counts as one record.
void read_list_internal(std::string_view text, std::span<const ListItem> items);
inline void read_list_internal(std::string_view text, std::initializer_list<ListItem> items) {
  read_list_internal(text, std::span<const ListItem>(items.begin(), items.size()));
}
template <std::size_t N>
void read_list_internal(const Text<N>& text, std::initializer_list<ListItem> items) {
  read_list_internal(text.view(), items);
}

// Whether `text`, as one record, holds values for all of the items under
// the same rules; they are then filled.  Never ends the run: for a look at
// a record that is not read otherwise.
bool holds_values(std::string_view text, std::span<const ListItem> items);
inline bool holds_values(std::string_view text, std::initializer_list<ListItem> items) {
  return holds_values(text, std::span<const ListItem>(items.begin(), items.size()));
}

// List-directed write of the items as one record.
void write_list(int unit, std::span<const ListItem> items);
inline void write_list(int unit, std::initializer_list<ListItem> items = {}) {
  write_list(unit, std::span<const ListItem>(items.begin(), items.size()));
}

// Formatted write of one record (see recio/format.hpp).
void write_formatted(int unit, std::string_view format, std::span<const ListItem> items);
inline void write_formatted(int unit, std::string_view format,
                            std::initializer_list<ListItem> items = {}) {
  write_formatted(unit, format, std::span<const ListItem>(items.begin(), items.size()));
}

// Flushes and closes every unit and ends the run with `status`: 0 when
// the work is done, refused_status after the program's own messages about
// input it refuses.
[[noreturn]] void stop_run(int status = 0);

// For a filter, whose reader may stop reading early (`prog ... | head`):
// from this call on, a write to standard output that finds the pipe with
// no reader left ends the run quietly, as a filter ended by SIGPIPE ends:
// nothing on standard error, output files not yet complete removed, and
// status 128 + SIGPIPE.  Without it, that write is a failure like any
// other (one line, failure_status).
void end_quietly_on_broken_pipe() noexcept;

// The program's own messages on standard error, "<program>: <message>" as
// one line, printf-style, written after everything that standard output
// has been given so far.  warn lets the run go on; refuse ends it with
// `status` as a failure does: output files not yet complete are removed.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void refuse(int status, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Ends the run for a broken internal contract, a fault of the program and
// never of its input (a table index out of its range, a format that is
// not valid): "<program>: internal error: <message>" as a failure does.
// Contracts are checked so in every build.  printf-style.
[[noreturn]] void internal_error(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// The entry point of a program: installs the signal handling, runs
// `main_program` with units 5 and 6 connected, and stops the run with
// status 0 when it returns.  Memory that cannot be had (std::bad_alloc
// out of `main_program`) ends the run with one line and failure_status.
// Never returns: the run ends by exiting, or
// through the end handler (below), which throws.
[[noreturn]] void run_program(const char* program_name, void (*main_program)());

// How a run ends.  By default the process exits with the status.  Tests
// and fuzzers may install a handler that throws instead; it must not
// return.  All units have been closed or discarded when it is called.
// nullptr restores the default.
using EndHandler = void (*)(int status);
void set_end_handler(EndHandler handler) noexcept;

// The end of a run as an exception, for tests and fuzzers that call a
// program's parts in the same process:
//   set_end_handler(throw_run_ended);
//   try { ... } catch (const RunEnded& e) { e.status ... }
class RunEnded : public std::exception {
 public:
  explicit RunEnded(int end_status) noexcept;
  const char* what() const noexcept override { return what_; }

  int status;  // the exit status the run ended with

 private:
  char what_[48];
};
[[noreturn]] void throw_run_ended(int status);

}  // namespace recio
