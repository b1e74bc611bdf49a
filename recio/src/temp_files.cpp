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
  for (std::size_t slot = 0; slot < max_temp_files; ++slot) {
    if (temp_active[slot]) continue;
    std::strncpy(temp_paths[slot], path, PATH_MAX - 1);
    temp_paths[slot][PATH_MAX - 1] = '\0';
    temp_active[slot] = 1;
    return static_cast<int>(slot);
  }
  return -1;
}

void untrack_temp_file(int slot) noexcept {
  if (slot >= 0 && static_cast<std::size_t>(slot) < max_temp_files)
    temp_active[static_cast<std::size_t>(slot)] = 0;
}

void remove_temp_files() noexcept {
  for (std::size_t slot = 0; slot < max_temp_files; ++slot)
    if (temp_active[slot]) unlink(temp_paths[slot]);
}

}  // namespace recio
