// Interrupts: a run stopped by SIGINT, SIGTERM or SIGHUP leaves no
// temporary output file behind.
#pragma once

#include <signal.h>

namespace recio {

// Installs the handlers: on SIGINT, SIGTERM or SIGHUP every tracked
// temporary file is removed, "<program>: interrupted" is written on
// standard error and the process exits with status 128 + the signal's
// number.  An interrupt that is ignored when the program starts (as nohup
// ignores SIGHUP) stays ignored.  SIGPIPE and SIGXFSZ are ignored, so that
// writing to a closed pipe or past the file-size limit is an ordinary
// write failure.  Faults keep their default action.
void install_signal_handlers() noexcept;

// The temporary file of an output unit, to be removed if the run is
// interrupted.  Tracking a unit replaces what it tracked before.
void track_temp_file(int unit, const char* path) noexcept;
void untrack_temp_file(int unit) noexcept;

// Holds off the interrupts for as long as the object lives, so that a
// temporary file is never created without being tracked.
class InterruptGuard {
 public:
  InterruptGuard() noexcept;
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  sigset_t saved_;
};

// Inside an InterruptGuard, lets the interrupts through again for as long
// as the object lives: for a wait that may be long (opening a FIFO waits
// for a reader) while no temporary file is left untracked.  Outside a
// guard it does nothing.
class InterruptWindow {
 public:
  InterruptWindow() noexcept;
  ~InterruptWindow();
  InterruptWindow(const InterruptWindow&) = delete;
  InterruptWindow& operator=(const InterruptWindow&) = delete;

 private:
  sigset_t saved_;
  bool opened_ = false;
};

}  // namespace recio
