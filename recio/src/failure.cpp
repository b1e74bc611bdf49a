/*
 * Ends the run with a status, after an optional cleanup and a message on standard error. The fail
 * functions and end_quietly all finish in end_run, which calls the end handler before leaving.
 */
#include "recio/failure.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "recio/program_name.hpp"
#include "recio/record_io.hpp"

namespace recio {

namespace {

FailureCleanup failure_cleanup = nullptr;
EndHandler end_handler = nullptr;
bool exiting = false;

}  // namespace

void on_failure(FailureCleanup cleanup) noexcept { failure_cleanup = cleanup; }

void write_message(const char* format, std::va_list args) {
  char msg[4096];
  std::vsnprintf(msg, sizeof msg, format, args);
  // A message over 4095 characters is cut by vsnprintf, but the newline is added afterwards and so
  // is kept.
  const std::string line = std::string(program_name()) + ": " + msg + "\n";
  const char* p = line.data();
  std::size_t n = line.size();
  while (n > 0) {
    const ssize_t w = ::write(2, p, n);
    // An interrupted write is retried and a partial one continued; any other error drops the rest.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void set_end_handler(EndHandler handler) noexcept { end_handler = handler; }

void mark_exiting() noexcept { exiting = true; }

void end_run(int status) {
  if (end_handler != nullptr) end_handler(status);
  // Calling std::exit again from an exit handler is undefined, so a failure while already exiting
  // leaves by _exit, which runs no handlers.
  if (exiting) _exit(status);
  exiting = true;
  std::exit(status);
}

void fail_with(int status, const char* format, std::va_list args) {
  // The cleanup first: standard output's records come before the line.
  if (failure_cleanup != nullptr) failure_cleanup();
  write_message(format, args);
  end_run(status);
}

void end_quietly(int status) {
  if (failure_cleanup != nullptr) failure_cleanup();
  end_run(status);
}

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fail_with(failure_status, format, args);
}

}  // namespace recio
