// What the fuzz targets share: the entry point that both libFuzzer and the
// corpus replay call, a run end that the target survives, checks that
// abort with a message, and a scratch folder for files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recio/record_io.hpp"

// One input.  Returns 0; a fault aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Makes the library's run end throw recio::RunEnded.  Cheap to call for every
// input; the first call also notes how many descriptors are open.
void install_end_handler();

// Runs `f`.  Returns -1 when it returns, or the status the run ended with.
template <typename F>
int run_guarded(F&& f) {
  try {
    f();
    return -1;
  } catch (const recio::RunEnded& e) {
    return e.status;
  }
}

// Reports `what` and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fault(const char* what);
inline void check(bool ok, const char* what) {
  if (!ok) fault(what);
}

// The targets' own readings of what they check are written apart from
// the library's code; they share this.
constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Writes `bytes` to the file `name` in a scratch folder made once per
// process (removed at exit) and returns its path, which is short.
std::string write_scratch(const char* name, std::string_view bytes);

// The whole content of the file `path`.
std::string read_whole_file(const std::string& path);

// Between two inputs the library must hold nothing open: unit 1 (the
// one the targets use) can be opened again, and no descriptor has been
// left behind.
void check_clean_state();

}  // namespace fuzz
