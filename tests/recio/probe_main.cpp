// A small program on the record I/O library, for tests that must run as
// real processes (failure messages, exit statuses, signals, output files).
//
//   recio_probe read FILE KINDS      one free-form read of KINDS from FILE
//   recio_probe internal FILE KINDS  a text read of FILE, then KINDS from it
//   recio_probe stdin KINDS          one free-form read from standard input
//   recio_probe write FILE N         N records to FILE (status unknown)
//   recio_probe wait FILE            one record to FILE, then wait for a line
//   recio_probe tell FILE N          N records to FILE and "  written" on
//                                    standard output, before FILE is closed
//   recio_probe bytes FILE N         N bytes 0, 1, ... 255, 0, 1, ... (no
//                                    newline at the end) as the whole of FILE
//   recio_probe copy FILE OUT        the first record of FILE (or of standard
//                                    input, for "-") as the whole of OUT
//   recio_probe commit FILE WHEN [NEXT]
//                                    one record to FILE, with SIGTERM raised
//                                    in its commit WHEN (before or after the
//                                    rename); then NEXT opened for writing
//
// A first argument "quiet" (recio_probe quiet tell FILE N) asks first for
// a quiet end when standard output's reader has gone.
//
// KINDS is a string of i (integer), s (single) and d (double).  The values
// read are written back on standard output.
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recio/output_file.hpp"
#include "recio/record_io.hpp"

namespace {

int arg_count;
char** args;

void read_kinds(int unit, const char* kinds, const std::string_view* internal) {
  int ints[8]{};
  float singles[8]{};
  double doubles[8]{};
  std::vector<recio::ListItem> items;
  const std::size_t n = std::strlen(kinds) < 8 ? std::strlen(kinds) : 8;
  for (std::size_t k = 0; k < n; ++k) {
    if (kinds[k] == 'i') items.emplace_back(&ints[k]);
    if (kinds[k] == 's') items.emplace_back(&singles[k]);
    if (kinds[k] == 'd') items.emplace_back(&doubles[k]);
  }
  if (internal != nullptr)
    recio::read_list_internal(*internal, items);
  else
    recio::read_list(unit, items);
  for (std::size_t k = 0; k < n; ++k) {
    if (kinds[k] == 'i') recio::write_list(recio::stdout_unit, {ints[k]});
    if (kinds[k] == 's') recio::write_list(recio::stdout_unit, {singles[k]});
    if (kinds[k] == 'd') recio::write_list(recio::stdout_unit, {doubles[k]});
  }
}

recio::CommitPoint interrupted_point;

void interrupt_at(recio::CommitPoint point) {
  if (point == interrupted_point) raise(SIGTERM);
}

void probe() {
  const std::string mode = arg_count > 1 ? args[1] : "";
  const char* file = arg_count > 2 ? args[2] : "";
  const char* third = arg_count > 3 ? args[3] : "";
  if (mode == "read") {
    recio::open_unit(1, file, recio::Status::old);
    read_kinds(1, third, nullptr);
    recio::close_unit(1);
  } else if (mode == "internal") {
    static recio::Text<120> buf;
    recio::open_unit(1, file, recio::Status::old);
    recio::read_text(1, buf);
    // Read from the buffer itself, so that failures name the record.
    const std::string_view text = buf.view();
    read_kinds(0, third, &text);
    recio::close_unit(1);
  } else if (mode == "stdin") {
    read_kinds(recio::stdin_unit, file, nullptr);
  } else if (mode == "write") {
    recio::open_unit(3, file, recio::Status::unknown);
    const int n = std::atoi(third);
    for (int i = 1; i <= n; ++i) recio::write_list(3, {" line", i});
    recio::close_unit(3);
  } else if (mode == "wait") {
    recio::open_unit(3, file, recio::Status::unknown);
    recio::write_list(3, {" started"});
    recio::write_list(recio::stdout_unit, {" waiting"});
    recio::Text<80> answer;
    recio::read_text(recio::stdin_unit, answer);
    recio::close_unit(3);
  } else if (mode == "tell") {
    recio::open_unit(3, file, recio::Status::unknown);
    const int n = std::atoi(third);
    for (int i = 1; i <= n; ++i) recio::write_list(3, {" line", i});
    recio::write_list(recio::stdout_unit, {" written"});
    recio::close_unit(3);
  } else if (mode == "bytes") {
    std::string bytes(static_cast<std::size_t>(std::atol(third)), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i & 0xff);
    recio::write_file(file, bytes);
  } else if (mode == "copy") {
    const bool from_stdin = std::strcmp(file, "-") == 0;
    const int unit = from_stdin ? recio::stdin_unit : 1;
    if (!from_stdin) recio::open_unit(unit, file, recio::Status::old);
    recio::Text<80> record;
    recio::read_text(unit, record);
    if (!from_stdin) recio::close_unit(unit);
    recio::write_file(third, record.trimmed());
  } else if (mode == "commit") {
    interrupted_point = std::strcmp(third, "before") == 0 ? recio::CommitPoint::before_rename
                                                          : recio::CommitPoint::after_rename;
    recio::observe_commits(interrupt_at);
    recio::open_unit(3, file, recio::Status::unknown);
    recio::write_list(3, {" committed"});
    recio::close_unit(3);
    recio::observe_commits(nullptr);
    if (arg_count > 4) {
      recio::open_unit(3, args[4], recio::Status::unknown);
      recio::close_unit(3);
    }
  }
  recio::stop_run();
}

}  // namespace

int main(int argc, char** argv) {
  arg_count = argc;
  args = argv;
  if (argc > 1 && std::strcmp(argv[1], "quiet") == 0) {
    recio::end_quietly_on_broken_pipe();
    arg_count = argc - 1;
    args = argv + 1;
  }
  recio::run_program("recio_probe", probe);
}
