#include "recio/program_name.hpp"

#include <cstring>

namespace recio {

namespace {

// Read by the interrupt handler: a plain array, never reallocated.
char program[64] = "recio";

}  // namespace

void set_program_name(const char* name) noexcept {
  std::strncpy(program, name, sizeof program - 1);
  program[sizeof program - 1] = '\0';
}

const char* program_name() noexcept { return program; }

}  // namespace recio
