// What the fuzz targets share: the entry point that both libFuzzer and the
// corpus replay call, a run end that the target survives, checks that
// abort with a message, and a scratch folder for files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "recio/list_item.hpp"

// One input.  Returns 0; a fault aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Thrown in place of ending the process when the library ends the run.
struct RunEnded {
  int status;
};

// Makes the library's run end throw RunEnded.  Cheap to call for every
// input; the first call also notes how many descriptors are open.
void install_end_handler();

// Runs `f`.  Returns -1 when it returns, or the status the run ended with.
template <typename F>
int run_guarded(F&& f) {
  try {
    f();
    return -1;
  } catch (const RunEnded& e) {
    return e.status;
  }
}

// Reports `what` and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fault(const char* what);
inline void check(bool ok, const char* what) {
  if (!ok) fault(what);
}

// Writes `bytes` to the file `name` in a scratch folder made once per
// process (removed at exit) and returns its path, which is short.
std::string write_scratch(const char* name, std::string_view bytes);

// Between two inputs the library must hold nothing open: unit 1 (the
// one the targets use) can be opened again, and no descriptor has been
// left behind.
void check_clean_state();

// The library takes its items as a braced list; a target needs any count
// from 0 to 8.
template <typename F>
void with_items(const std::vector<recio::ListItem>& it, F&& f) {
  using L = std::initializer_list<recio::ListItem>;
  switch (it.size()) {
    case 0: f(L{}); break;
    case 1: f(L{it[0]}); break;
    case 2: f(L{it[0], it[1]}); break;
    case 3: f(L{it[0], it[1], it[2]}); break;
    case 4: f(L{it[0], it[1], it[2], it[3]}); break;
    case 5: f(L{it[0], it[1], it[2], it[3], it[4]}); break;
    case 6: f(L{it[0], it[1], it[2], it[3], it[4], it[5]}); break;
    case 7: f(L{it[0], it[1], it[2], it[3], it[4], it[5], it[6]}); break;
    default: f(L{it[0], it[1], it[2], it[3], it[4], it[5], it[6], it[7]}); break;
  }
}

}  // namespace fuzz
