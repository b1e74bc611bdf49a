/*
 * Ends the run on an interrupt once the temporary files are removed, and lets other code choose
 * when an interrupt may land. A guard blocks the three signals, a window reopens them for a while
 * inside a guard, and a hold keeps them blocked after the outermost guard has gone, until they are
 * let through. All of these share one depth count and two saved masks.
 */
#include "recio/signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstddef>

#include "recio/program_name.hpp"
#include "recio/temp_files.hpp"

namespace recio {

namespace {

constexpr int interrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The signal mask from before the outermost InterruptGuard.
sigset_t mask_before_guard;
int guard_depth = 0;

// Interrupts held past a guard since an output file took its name, and
// the mask to go back to when they are let through.
bool held_past_guard = false;
sigset_t mask_before_hold;

void append(char* buf, std::size_t& len, std::size_t cap, const char* s) noexcept {
  while (*s && len + 1 < cap) buf[len++] = *s++;
}

const char* signal_label(int sig) noexcept {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal";
  }
}

// Leaves by _exit, so no exit handler runs and records still in buffers are not written. SIGINT,
// which is 2, gives status 130.
extern "C" void on_interrupt(int sig) {
  remove_temp_files();
  char msg[256];
  std::size_t len = 0;
  append(msg, len, sizeof msg, program_name());
  append(msg, len, sizeof msg, ": interrupted (");
  append(msg, len, sizeof msg, signal_label(sig));
  append(msg, len, sizeof msg, ")\n");
  ssize_t ignored = write(2, msg, len);
  (void)ignored;
  _exit(128 + sig);
}

}  // namespace

void install_signal_handlers() noexcept {
  struct sigaction sa {};
  sa.sa_handler = on_interrupt;
  // Every signal that can be blocked waits while the handler runs, so a second interrupt cannot
  // cut the removal short.
  sigfillset(&sa.sa_mask);
  for (int sig : interrupts) {
    struct sigaction before {};
    // An interrupt already ignored at the start, as SIGHUP is under nohup, stays ignored.
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
  // With these two ignored, a write fails with EPIPE or EFBIG and its caller can report it.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

InterruptGuard::InterruptGuard() noexcept {
  sigset_t block;
  sigemptyset(&block);
  for (int sig : interrupts) sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, &saved_);
  if (guard_depth++ == 0) mask_before_guard = saved_;
}

InterruptGuard::~InterruptGuard() {
  sigset_t restore = saved_;
  if (--guard_depth == 0 && held_past_guard)
    for (int sig : interrupts) sigaddset(&restore, sig);
  sigprocmask(SIG_SETMASK, &restore, nullptr);
}

void take_waiting_interrupt() noexcept {
  if (guard_depth == 0) return;
  sigset_t waiting;
  if (sigpending(&waiting) != 0) return;
  // The handler is called directly and does not return, so the signal need not be delivered. One
  // that was blocked before the outermost guard is left waiting.
  for (int sig : interrupts)
    if (sigismember(&waiting, sig) == 1 && sigismember(&mask_before_guard, sig) == 0)
      on_interrupt(sig);
}

void hold_interrupts_past_guard() noexcept {
  if (guard_depth == 0 || held_past_guard) return;
  mask_before_hold = mask_before_guard;
  held_past_guard = true;
}

void let_held_interrupts_through() noexcept {
  if (!held_past_guard || guard_depth > 0) return;
  held_past_guard = false;
  sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

InterruptWindow::InterruptWindow() noexcept {
  if (guard_depth > 0) opened_ = sigprocmask(SIG_SETMASK, &mask_before_guard, &saved_) == 0;
}

InterruptWindow::~InterruptWindow() {
  if (opened_) sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace recio
