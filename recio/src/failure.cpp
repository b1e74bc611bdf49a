#include "recio/failure.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recio/record_io.hpp"
#include "recio/unit_table.hpp"

namespace recio {

namespace {

char program[64] = "recio";
EndHandler end_handler = nullptr;
bool exiting = false;

// Writes "<program>: <message>" as one line on standard error.
void write_message(const char* format, std::va_list args) {
  char msg[4096];
  std::vsnprintf(msg, sizeof msg, format, args);
  const std::string line = std::string(program) + ": " + msg + "\n";
  const char* p = line.data();
  std::size_t n = line.size();
  while (n > 0) {
    const ssize_t w = ::write(2, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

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
  if (exiting) _exit(status);
  exiting = true;
  std::exit(status);
}

void fail_with(int status, const char* format, std::va_list args) {
  discard_all_units();  // standard output first, so that the line comes after it
  write_message(format, args);
  end_run(status);
}

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fail_with(failure_status, format, args);
}

void refuse(int status, const char* format, ...) {
  va_list args;
  va_start(args, format);
  fail_with(status, format, args);
}

void warn(const char* format, ...) {
  flush_standard_output();
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
}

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

const char* quoted_name(std::string_view s) {
  static std::string out;
  out.assign(1, '"');
  char hex[5];
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(ch);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out.append(hex);
    }
  }
  out.push_back('"');
  return out.c_str();
}

}  // namespace recio
