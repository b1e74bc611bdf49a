// How a run ends: failures, and the end of every run.
#pragma once

#include <cstdarg>

namespace recio {

// Work that a failure does before its message: set by the run, which
// discards there what the units hold unfinished.  nullptr for none.
using FailureCleanup = void (*)() noexcept;
void on_failure(FailureCleanup cleanup) noexcept;

// Ends the run after a failure: runs the cleanup, writes
// "<program>: <message>" as one line on standard error and ends the run
// with failure_status.  printf-style.
[[noreturn]] void fail(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// The same, ending the run with `status`.
[[noreturn]] void fail_with(int status, const char* format, std::va_list args);

// Writes "<program>: <message>" as one line on standard error.
void write_message(const char* format, std::va_list args);

// Ends the run after a failure that the program does not report: runs
// the cleanup and ends the run with `status`, writing nothing.
[[noreturn]] void end_quietly(int status);

// Ends the run with `status` through the end handler, or by exiting.
[[noreturn]] void end_run(int status);

// From here on the process is exiting: ending the run again leaves at
// once.
void mark_exiting() noexcept;

}  // namespace recio
