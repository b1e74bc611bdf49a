/*
 * Reads and writes records through a fixed table of numbered units, each with its own buffer and
 * descriptor. An opened unit is fetched by number, which checks its mode, and then passed by
 * reference to the record functions. Reading hands out pieces straight from the buffer; writing
 * gathers bytes and flushes when enough are waiting. An output file gets its name only when its
 * unit is finished: flush, close, commit, release. Failures go to one handler that must not
 * return.
 */
#include "recio/unit_table.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recio/files_read.hpp"
#include "recio/quoted.hpp"
#include "recio/signals.hpp"
#include "recio/temp_files.hpp"
#include "recio/units.hpp"

namespace recio {

static_assert(max_temp_files >= max_unit + 1, "every unit may have a temporary file at once");

namespace {

UnitFailureHandler failure_handler = nullptr;
OutputGoneHandler output_gone_handler = nullptr;

// Reports a step that cannot be done to the handler, which ends the run.
[[noreturn]] void unit_failed(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A message longer than 4095 bytes is cut. The text lives in this frame, so a handler must use or
// copy it before the frame is gone.
void unit_failed(const char* format, ...) {
  char message[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (failure_handler != nullptr) failure_handler(message);
  std::fputs(message, stderr);
  std::abort();  // no handler, or one that returned
}

std::array<Unit, max_unit + 1>& table() {
  // Units 5 and 6 are connected before anything else can use the table.
  static std::array<Unit, max_unit + 1> units = [] {
    std::array<Unit, max_unit + 1> t;
    Unit& in = t[stdin_unit];
    in.mode = Unit::Mode::reading;
    in.fd = 0;
    in.name = "standard input";
    // Read buffers are left uninitialised: only bytes read into them are
    // looked at.
    in.buf = std::unique_ptr<char[]>(new char[read_buffer_size]);
    Unit& out = t[stdout_unit];
    out.mode = Unit::Mode::writing;
    out.fd = 1;
    out.name = "standard output";
    return t;
  }();
  return units;
}

Unit& unit_in_range(int n) {
  if (n < 0 || n > max_unit) unit_failed("unit %d does not exist (units are 0 to %d)", n, max_unit);
  return table()[static_cast<std::size_t>(n)];
}

// Ends the run when `st` is a file read earlier in this run.
void refuse_input_as_output(const std::string& name, const struct stat& st) {
  if (const char* read_as = file_read_as(st)) {
    const std::string shown = quoted_name(name);
    unit_failed("cannot create %s: it is the file read as %s", shown.c_str(), read_as);
  }
}

// Whether `st` is the file, pipe or terminal that standard output writes
// to, and standard output may be written.
bool is_standard_output(const struct stat& st) {
  struct stat out {};
  // Device and inode are compared, not names, so /dev/stdout or a second link to the same file is
  // recognised.
  if (fstat(1, &out) != 0 || out.st_dev != st.st_dev || out.st_ino != st.st_ino) return false;
  const int flags = fcntl(1, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY &&
         table()[stdout_unit].mode == Unit::Mode::writing;
}

const char* label(const Unit& u) noexcept {
  return u.owns_fd ? quoted_name(u.name) : u.name.c_str();
}

// Closes only a descriptor the unit owns, so descriptors 0 and 1 survive. Setting the mode to
// closed is what makes the number available to free_unit again.
void release(Unit& u) noexcept {
  if (u.owns_fd && u.fd >= 0) ::close(u.fd);
  u.mode = Unit::Mode::closed;
  u.fd = -1;
  u.owns_fd = false;
  u.via_stdout = false;
  u.buf.reset();
  u.pos = u.end = 0;
  u.eof = false;
  u.out.clear();
  u.records = 0;
}

// A write may take only part of the data: if 4096 of 10000 bytes go out, the loop goes on with the
// remaining 5904.
void write_all(Unit& u, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(u.fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      // Dropped before the failure is reported, so that a flush made while the run is ending does
      // not try the same records again.
      u.out.clear();
      if (e == EPIPE && &u == &table()[stdout_unit] && output_gone_handler != nullptr) {
        output_gone_handler();
        std::abort();  // a handler that returned
      }
      unit_failed("cannot write %s: %s", label(u), std::strerror(e));
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Moves the unread bytes to the front and reads behind them, returning after one successful read.
// The callers keep at most one byte, a carriage return, so there is room left; a read of zero
// bytes for want of room would be taken for the end of the file.
void refill(Unit& u) {
  const std::size_t kept = u.end - u.pos;
  if (kept > 0 && u.pos > 0) std::memmove(u.buf.get(), u.buf.get() + u.pos, kept);
  u.pos = 0;
  u.end = kept;
  for (;;) {
    const ssize_t r = ::read(u.fd, u.buf.get() + u.end, read_buffer_size - u.end);
    if (r > 0) {
      u.end += static_cast<std::size_t>(r);
      return;
    }
    if (r == 0) {
      u.eof = true;
      return;
    }
    if (errno != EINTR) unit_failed("cannot read %s: %s", label(u), std::strerror(errno));
  }
}

// Gives the complete file of unit `n` its name.  Standard output's pending
// records are written first, so that its failure, too, leaves the earlier
// file as it was; an interrupt that came before the rename does the same,
// and one that comes after it is held (hold_interrupts_past_guard).
void commit(Unit& u) {
  Unit& out = table()[stdout_unit];
  if (out.mode == Unit::Mode::writing) flush_unit(out);
  const bool renamed = u.file.through_temp_file();
  InterruptGuard hold;
  if (!commit_output(u.file))
    unit_failed("cannot replace %s: %s", quoted_name(u.name), std::strerror(errno));
  // Called while the guard still lives, because a hold asked for outside a guard does nothing.
  if (renamed) hold_interrupts_past_guard();
}

}  // namespace

Unit& unit_numbered(int n) { return unit_in_range(n); }

// An interrupt held since an earlier rename is let through here, before the unit is used. The
// other functions that open or fetch a unit for use begin the same way.
Unit& reading_unit(int n) {
  let_held_interrupts_through();
  Unit& u = unit_in_range(n);
  if (u.mode != Unit::Mode::reading) unit_failed("unit %d is not open for reading", n);
  if (n == stdin_unit) {
    note_standard_input();
    // A prompt is on the terminal before its answer is awaited.
    if (table()[stdout_unit].mode == Unit::Mode::writing) flush_unit(table()[stdout_unit]);
  }
  return u;
}

Unit& writing_unit(int n) {
  let_held_interrupts_through();
  Unit& u = unit_in_range(n);
  if (u.mode != Unit::Mode::writing) unit_failed("unit %d is not open for writing", n);
  return u;
}

void open_reading(int n, const std::string& name) {
  let_held_interrupts_through();
  Unit& u = unit_in_range(n);
  if (u.mode != Unit::Mode::closed) unit_failed("unit %d is already open", n);
  if (name.find('\0') != std::string::npos) unit_failed("cannot open %s: the name holds a NUL byte", quoted_name(name));
  int fd;
  do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) unit_failed("cannot open %s: %s", quoted_name(name), std::strerror(errno));
  struct stat st {};
  // Opening a directory for reading succeeds and only the read would fail, so it is refused here
  // under the name that was asked for.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    unit_failed("cannot open %s: %s", quoted_name(name), std::strerror(EISDIR));
  }
  // Comes before the unit is marked open, since this call ends the run if standard output turns
  // out to be the same file.
  if (fstat(fd, &st) == 0) note_file_read(st, quoted_name(name));
  u.mode = Unit::Mode::reading;
  u.fd = fd;
  u.owns_fd = true;
  u.name = name;
  u.buf = std::unique_ptr<char[]>(new char[read_buffer_size]);
}

void open_writing(int n, const std::string& name) {
  let_held_interrupts_through();
  Unit& u = unit_in_range(n);
  if (u.mode != Unit::Mode::closed) unit_failed("unit %d is already open", n);
  if (name.find('\0') != std::string::npos) unit_failed("cannot open %s: the name holds a NUL byte", quoted_name(name));
  struct stat st {};
  // Checked before open_output, so a file already read in this run is refused before anything is
  // done to it. A name that does not exist yet skips the checks.
  if (!name.empty() && stat(name.c_str(), &st) == 0) {
    refuse_input_as_output(name, st);
    if (is_standard_output(st)) {
      // Written through standard output itself: nothing there is
      // truncated, and its records keep their place among the others.
      u.mode = Unit::Mode::writing;
      u.fd = 1;
      u.via_stdout = true;
      u.name = name;
      return;
    }
  }
  const int fd = open_output(name, u.file);
  if (fd < 0) unit_failed("cannot create %s: %s", quoted_name(name), std::strerror(errno));
  u.mode = Unit::Mode::writing;
  u.fd = fd;
  u.owns_fd = true;
  u.name = name;
  // A flush comes once write_buffer_size is reached, so the extra 256 bytes let a last record of
  // up to that length, with its newline, fit without a reallocation.
  u.out.reserve(write_buffer_size + 256);
}

void note_file_read(const struct stat& st, const std::string& shown) {
  remember_file_read(st, shown);
  if (const char* read_as = standard_output_read_as()) {
    // Nothing more goes there, not even what is pending.
    table()[stdout_unit].out.clear();
    unit_failed("cannot write standard output: it is the file read as %s", read_as);
  }
}

void note_standard_input() {
  static bool noted = false;
  if (noted) return;
  noted = true;
  struct stat st {};
  // Only a regular file is noted. A terminal is often both standard input and standard output, and
  // noting it would refuse ordinary interactive use.
  if (fstat(0, &st) == 0 && S_ISREG(st.st_mode)) note_file_read(st, "standard input");
}

// Searches from the highest number down and gives -1 when no unit is closed, which the caller must
// check.
int free_unit() noexcept {
  for (int n = max_unit; n >= 0; --n)
    if (table()[static_cast<std::size_t>(n)].mode == Unit::Mode::closed) return n;
  return -1;
}

void on_unit_failure(UnitFailureHandler handler) noexcept { failure_handler = handler; }

void on_standard_output_gone(OutputGoneHandler handler) noexcept { output_gone_handler = handler; }

void finish_unit(int n) {
  Unit& u = unit_in_range(n);
  if (u.mode == Unit::Mode::writing) {
    flush_unit(u);
    if (u.owns_fd) {
      const int fd = u.fd;
      // Cleared before the close, so that a release on the failure path does not close a number
      // that may since belong to another file.
      u.fd = -1;
      // Closing can report a write error that came late. It happens before commit, so that such a
      // failure leaves the earlier file under its name.
      if (::close(fd) != 0 && errno != EINTR)
        unit_failed("cannot write %s: %s", label(u), std::strerror(errno));
      commit(u);
    }
  }
  release(u);
}

// Works in two passes: every output is flushed and closed before the first one is renamed. If the
// second of two files meets a full disk, neither earlier file has been replaced. Units open for
// reading are passed over and stay open.
void finish_units_together(std::span<const int> units) {
  for (const int n : units) {
    Unit& u = unit_in_range(n);
    if (u.mode != Unit::Mode::writing) continue;
    flush_unit(u);
    // A unit listed twice is closed once, as its descriptor is -1 the second time; in the next
    // pass it is already released and is skipped.
    if (u.owns_fd && u.fd >= 0) {
      const int fd = u.fd;
      u.fd = -1;
      if (::close(fd) != 0 && errno != EINTR)
        unit_failed("cannot write %s: %s", label(u), std::strerror(errno));
    }
  }
  for (const int n : units) {
    Unit& u = unit_in_range(n);
    if (u.mode != Unit::Mode::writing) continue;
    if (u.owns_fd) commit(u);
    release(u);
  }
}

void finish_all_units() {
  for (int n = 0; n <= max_unit; ++n) {
    Unit& u = table()[static_cast<std::size_t>(n)];
    if (u.owns_fd) {
      finish_unit(n);
    } else if (u.mode == Unit::Mode::writing) {
      // Standard output stays connected to the process; flushing it is
      // all that closing it could do.
      flush_unit(u);
    }
  }
}

// Reports nothing and gives up at the first error other than EINTR, so it can be used while a
// failure is being handled. What could not be written is dropped.
void flush_standard_output() noexcept {
  Unit& out = table()[stdout_unit];
  if (out.mode == Unit::Mode::writing && !out.out.empty()) {
    const char* p = out.out.data();
    std::size_t n = out.out.size();
    while (n > 0) {
      const ssize_t w = ::write(out.fd, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      p += w;
      n -= static_cast<std::size_t>(w);
    }
    out.out.clear();
  }
}

// Standard output still gets its pending records, while unfinished output files are abandoned.
// Units already finished are closed and so are not touched.
void discard_all_units() noexcept {
  auto& units = table();
  flush_standard_output();
  for (int n = 0; n <= max_unit; ++n) {
    Unit& u = units[static_cast<std::size_t>(n)];
    if (u.mode == Unit::Mode::closed || !u.owns_fd) continue;
    abandon_output(u.file);
    release(u);
  }
}

// Gives false only when no byte is left. Both "a\n" and "a" hold one record, and an empty file
// holds none.
bool begin_record(Unit& u) {
  while (u.pos == u.end && !u.eof) refill(u);
  if (u.pos == u.end) return false;
  ++u.records;
  return true;
}

// Returns the record a piece at a time, so its length is not bounded by the buffer. The view
// points into the buffer and holds only until the next refill; a caller that needs the bytes
// longer must copy them. Both "\n" and "\r\n" end a record.
std::string_view next_piece(Unit& u, bool& ended) {
  for (;;) {
    if (u.pos == u.end && !u.eof) refill(u);
    char* start = u.buf.get() + u.pos;
    std::size_t avail = u.end - u.pos;
    if (avail == 0) {  // the unit ended in the middle of the record
      ended = true;
      return {};
    }
    if (const void* nl = std::memchr(start, '\n', avail)) {
      std::size_t len = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
      // Steps past the newline using the full length, before a carriage return is trimmed from the
      // piece.
      u.pos += len + 1;
      if (len > 0 && start[len - 1] == '\r') --len;
      ended = true;
      return {start, len};
    }
    if (u.eof) {
      u.pos = u.end;
      if (start[avail - 1] == '\r') --avail;
      ended = true;
      return {start, avail};
    }
    // With "ab\r" in the buffer, "ab" is returned and the carriage return stays. The next call
    // finds it alone and refills; if "\n" follows, the result is an empty last piece, otherwise
    // the carriage return is data.
    if (start[avail - 1] == '\r') {
      // Whether this carriage return ends the record depends on what follows.
      if (avail == 1) {
        refill(u);
        continue;
      }
      --avail;
    }
    u.pos += avail;
    ended = false;
    return {start, avail};
  }
}

void skip_record_rest(Unit& u) {
  bool ended = false;
  while (!ended) next_piece(u, ended);
}

// Adds no newline and counts no record. A unit that goes through standard output appends to that
// unit's buffer, which keeps the order of the calls.
void put_bytes(Unit& u, std::string_view bytes) {
  Unit& to = u.via_stdout ? table()[stdout_unit] : u;
  to.out.append(bytes);
  if (to.out.size() >= write_buffer_size) flush_unit(to);
}

void put_record(Unit& u, std::string_view record) {
  ++u.records;
  Unit& to = u.via_stdout ? table()[stdout_unit] : u;
  to.out.append(record);
  to.out.push_back('\n');
  if (to.out.size() >= write_buffer_size) flush_unit(to);
}

void flush_unit(Unit& u) {
  // Goes one level deep at most: the standard output unit cannot itself be marked via_stdout,
  // since open_writing needs it closed and is_standard_output needs it writing.
  if (u.via_stdout) return flush_unit(table()[stdout_unit]);
  if (u.out.empty() || u.fd < 0) return;
  write_all(u, u.out.data(), u.out.size());
  u.out.clear();
}

}  // namespace recio
