#include "cmdline/dialogue_arguments.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/build_config.hpp"

namespace cmdline {

namespace {

// Writes `text` on standard output; on failure says so on standard error.
int print(const char* program, std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(error));
  return 2;
}

// The argument as a message shows it: control characters become '?', so
// that the message stays one line.
std::string shown(std::string_view argument) {
  std::string s(argument);
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return s;
}

}  // namespace

int answer_arguments(int argc, const char* const* argv, const char* program, std::string_view help) {
  const std::string_view first = argv[1];
  const bool asks_help = first == "--help" || first == "-h";
  if (argc == 2 && asks_help) return print(program, help);
  if (argc == 2 && first == "--version") {
    return print(program, std::string(program) + " (rotlines) " ROTLINES_VERSION "\n");
  }
  // With --help or --version first, the one after it is the unexpected one.
  const std::string_view wrong = (asks_help || first == "--version") ? argv[2] : first;
  std::fprintf(stderr, "%s: unexpected argument \"%s\". Try '%s --help'.\n", program, shown(wrong).c_str(),
               program);
  return 2;
}

}  // namespace cmdline
