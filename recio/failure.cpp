/*
 * Ends a run with a one-line message and builds printable text for messages. A failure formats its
 * message, discards all units, writes the line to descriptor 2 and then ends the run, where an
 * installed handler comes before the process exit. The program name, handler and exiting flag are
 * shared state.
 */
#include "recio/failure.hpp"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recio/record_io.hpp"
#include "recio/unit_table.hpp"

namespace recio {

namespace {

char program[64] = "recio";
EndHandler end_handler = nullptr;
bool exiting = false;

}  // namespace

void set_program_name(const char* name) noexcept {
  std::strncpy(program, name, sizeof program - 1);
  program[sizeof program - 1] = '\0';
}

const char* program_name() noexcept { return program; }

void set_end_handler(EndHandler handler) noexcept { end_handler = handler; }

void mark_exiting() noexcept { exiting = true; }

void end_run(int status) {
  if (end_handler != nullptr) end_handler(status);
  // Calling std::exit again while it runs, say from an atexit function that fails, is undefined,
  // so a repeated end leaves at once.
  if (exiting) _exit(status);
  exiting = true;
  std::exit(status);
}

void fail(const char* format, ...) {
  char msg[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(msg, sizeof msg, format, args);
  va_end(args);
  discard_all_units();
  char line[1200];
  // At most 63 + 2 + 1023 + 1 characters, so the newline always fits.
  const int n = std::snprintf(line, sizeof line, "%s: %s\n", program, msg);
  if (n > 0) {
    ssize_t ignored = ::write(2, line, std::strlen(line));
    (void)ignored;
  }
  end_run(failure_status);
}

// The result lives in one static buffer that the next call overwrites, so use it before quoting
// another text.
const char* quoted(std::string_view s) noexcept {
  constexpr std::size_t shown = 60;
  // Every character shown may take four ("\xNN"); then the quotes, the
  // "..." of a cut text and the terminator.
  static char out[shown * 4 + 6];
  std::size_t n = 0;
  out[n++] = '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == shown) {
      std::memcpy(out + n, "...", 3);
      n += 3;
      break;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      out[n++] = static_cast<char>(c);
    } else {
      n += static_cast<std::size_t>(std::snprintf(out + n, 5, "\\x%02X", c));
    }
  }
  out[n++] = '"';
  out[n] = '\0';
  return out;
}

}  // namespace recio
