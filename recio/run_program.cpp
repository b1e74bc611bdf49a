#include <cstdlib>

#include "recio/failure.hpp"
#include "recio/record_io.hpp"
#include "recio/signals.hpp"
#include "recio/unit_table.hpp"

namespace recio {

namespace {

// A program that leaves by exit() of its own still gets its units
// flushed and closed.
void close_units_at_exit() {
  mark_exiting();
  close_all_units();
}

}  // namespace

int run_program(const char* name, void (*main_program)()) {
  set_program_name(name);
  install_signal_handlers();
  static bool registered = false;
  if (!registered) {
    std::atexit(close_units_at_exit);
    registered = true;
  }
  main_program();
  stop_run();
}

}  // namespace recio
