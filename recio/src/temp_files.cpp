/*
 * Keeps a fixed table of temporary file paths that the interrupt handler can walk without
 * allocating memory. A slot counts only while its flag is set.
 */
#include "recio/temp_files.hpp"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace recio {

namespace {

// Written only with the interrupts held off; read by the handler.
char temp_paths[max_temp_files][PATH_MAX];
volatile sig_atomic_t temp_active[max_temp_files];

}  // namespace

int track_temp_file(const char* path) noexcept {
  const std::size_t length = std::strlen(path);
  // Equality is refused too, since the closing NUL needs a byte.
  if (length >= PATH_MAX) return -1;
  for (std::size_t slot = 0; slot < max_temp_files; ++slot) {
    if (temp_active[slot]) continue;
    std::memcpy(temp_paths[slot], path, length + 1);
    temp_active[slot] = 1;
    return static_cast<int>(slot);
  }
  return -1;
}

const char* temp_file_path(int slot) noexcept {
  return temp_paths[static_cast<std::size_t>(slot)];
}

void untrack_temp_file(int slot) noexcept {
  if (slot >= 0 && static_cast<std::size_t>(slot) < max_temp_files)
    temp_active[static_cast<std::size_t>(slot)] = 0;
}

// Runs inside the handler, where unlink is permitted. The flags stay set, and a failed unlink does
// not stop the loop.
void remove_temp_files() noexcept {
  for (std::size_t slot = 0; slot < max_temp_files; ++slot)
    if (temp_active[slot]) unlink(temp_paths[slot]);
}

}  // namespace recio
