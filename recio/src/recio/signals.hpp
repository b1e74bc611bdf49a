// Interrupts: a run stopped by SIGINT, SIGTERM or SIGHUP leaves no
// temporary output file behind.
#pragma once

#include <signal.h>

namespace recio {

// Installs the handlers: on SIGINT, SIGTERM or SIGHUP every tracked
// temporary file (recio/temp_files.hpp) is removed, "<program>: interrupted" is written on
// standard error and the process exits with status 128 + the signal's
// number.  An interrupt that is ignored when the program starts (as nohup
// ignores SIGHUP) stays ignored.  SIGPIPE and SIGXFSZ are ignored, so that
// writing to a closed pipe or past the file-size limit is an ordinary
// write failure.  Faults keep their default action.
void install_signal_handlers() noexcept;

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

// Inside an InterruptGuard, just before an output file takes its name: an
// interrupt that has come and waits ends the run now, while the earlier
// file of that name is still as it was.
void take_waiting_interrupt() noexcept;

// Inside an InterruptGuard, once an output file has taken its name: the
// interrupts stay held when the guard ends, so that one arriving now
// cannot end the run with a status saying the file was not written.  The
// next step of the run lets them through again (and a held interrupt then
// ends it); a run that ends first ends with its own status.
void hold_interrupts_past_guard() noexcept;
void let_held_interrupts_through() noexcept;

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
