#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "recio/failure.hpp"
#include "recio/program_name.hpp"
#include "recio/record_io.hpp"
#include "recio/signals.hpp"
#include "recio/unit_table.hpp"

namespace recio {

namespace {

// A program that leaves by exit() of its own still gets its units
// flushed and closed.
void close_units_at_exit() {
  mark_exiting();
  finish_all_units();
}

// A standard stream closed by whoever started the program keeps its
// number taken, so that no file opened later lands on it; using it fails
// as on a closed stream (/dev/null opened the wrong way round).
void hold_closed_standard_streams() noexcept {
  const int fill_mode[3] = {O_WRONLY, O_RDONLY, O_RDONLY};
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int got = open("/dev/null", fill_mode[fd]);
    if (got >= 0 && got != fd) {
      dup2(got, fd);
      close(got);
    }
  }
}

}  // namespace

void run_program(const char* name, void (*main_program)()) {
  set_program_name(name);
  hold_closed_standard_streams();
  install_signal_handlers();
  static bool registered = false;
  if (!registered) {
    // The table of units is made before the handler is registered, so
    // that it is destroyed after the handler has run: a run that ends
    // through exit() with records pending on standard output has them
    // written from the table, not from its freed memory.
    (void)unit_numbered(stdout_unit);
    std::atexit(close_units_at_exit);
    registered = true;
  }
  // Memory that cannot be had ends the run as any failure does: one line,
  // outputs not yet complete removed, status 2.
  try {
    main_program();
  } catch (const std::bad_alloc&) {
    refuse(failure_status, "not enough memory for this run");
  }
  stop_run();
}

}  // namespace recio
