// How a run ends: orderly stops and failures.
#pragma once

#include <cstdarg>
#include <string_view>

namespace recio {

// The name that starts every message on standard error.
void set_program_name(const char* name) noexcept;
const char* program_name() noexcept;

// Ends the run after a failure: writes "<program>: <message>" as one line
// on standard error, removes every output file not yet complete, releases
// every unit and ends the run with failure_status.  printf-style.
[[noreturn]] void fail(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// The same, ending the run with `status`.
[[noreturn]] void fail_with(int status, const char* format, std::va_list args);

// Ends the run with `status` through the end handler, or by exiting.
[[noreturn]] void end_run(int status);

// From here on the process is exiting: ending the run again leaves at
// once.
void mark_exiting() noexcept;

// Quotes `s` for a message: printable characters as they are, others as
// \xNN, cut to a readable length.  The result lives until the next call.
// For values read from a file, which may be long.
const char* quoted(std::string_view s) noexcept;

// Quotes a file name for a message, the same way but whole, however long:
// a name cut short could look like another file.  The result lives until
// the next call.
const char* quoted_name(std::string_view s);

}  // namespace recio
