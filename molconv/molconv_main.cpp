#include "molconv/molconv_main.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/build_config.hpp"
#include "molconv/data_file_writer.hpp"
#include "molconv/help_text.hpp"
#include "molconv/linepop_limits.hpp"
#include "molconv/options.hpp"
#include "molconv/selection.hpp"
#include "molfile/file_text.hpp"
#include "molfile/lamda.hpp"
#include "recio/record_io.hpp"

namespace molconv {

namespace {

constexpr int output_unit = 1;
// A LAMDA file read but refused for what it holds, as linepop does for a
// data file; a usage error or a file that cannot be read or written is a
// failure.
constexpr int refused_status = 1;
constexpr int failure_status = 2;

std::vector<std::string> arguments;

// One line on standard error.
void say(const std::string& text) {
  const std::string line = text + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(2, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void fail(const std::string& what) {
  say("molconv: " + what);
  std::exit(failure_status);
}

[[noreturn]] void refuse(const std::string& what) {
  say("molconv: " + what);
  std::exit(refused_status);
}

[[noreturn]] void usage_error(const std::string& what) {
  say("molconv: " + what + ". Try 'molconv --help'.");
  std::exit(failure_status);
}

// A file name as a message shows it: control characters become '?', so
// that the message stays one line.
std::string shown(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

// FILE:LINE, or FILE where no line applies.
std::string location(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

std::string kelvin_text(double k) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f K", k);
  return buf;
}

double highest_energy(const molfile::Molecule& mol) {
  double e = mol.levels.front().energy_k;
  for (const molfile::Level& level : mol.levels) e = std::max(e, level.energy_k);
  return e;
}

void print_help() {
  const std::string_view text = help_text;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    recio::write_text(recio::stdout_unit, text.substr(start, end - start));
    start = end + 1;
  }
}

void convert(const Options& o) {
  const bool from_stdin = o.input == "-";
  const std::string source = from_stdin ? "standard input" : shown(o.input);

  // Read, not mapped, so that a file changed meanwhile is read as it was
  // or refused, never a fault; and only as far as the reader needs: the
  // collision rates after the radiative transitions are never read.  The
  // file read is never an output, through OUTPUT or standard output.
  molfile::FileText file;
  molfile::ReadError err;
  const bool opened = from_stdin ? file.open_standard_input(err) : file.open(o.input, err);
  if (!opened) fail(source + ": " + err.what);
  if (from_stdin)
    recio::note_standard_input_read();
  else
    recio::note_file_read(file.descriptor(), o.input);
  molfile::Molecule mol;
  molfile::ReadWarnings warnings;
  switch (molfile::read_lamda(file, mol, err, &warnings)) {
    case molfile::FileRead::read: break;
    case molfile::FileRead::refused: refuse(location(source, err.line) + ": " + err.what);
    case molfile::FileRead::unreadable: fail(source + ": " + err.what);
  }
  for (const molfile::ReadWarning& w : warnings)
    say("molconv: " + location(source, w.line) + ": warning: " + w.what);

  const Selection sel = select_levels(std::move(mol), o.max_levels, o.max_energy);
  const int nlev = static_cast<int>(sel.kept.levels.size());
  if (nlev == 0) refuse(source + ": no level lies at or below " + kelvin_text(*o.max_energy));
  const int capacity = linepop_max_levels();
  if (nlev > capacity) {
    // The file's own count first; then, when an option kept fewer, how many.
    const std::string counted =
        sel.dropped_levels > 0 ? std::to_string(nlev + sel.dropped_levels) + " levels, " +
                                     std::to_string(nlev) + " kept"
                               : std::to_string(nlev) + " levels";
    refuse(source + ": " + counted + ", more than linepop takes (" + std::to_string(capacity) +
           "); keep the lowest with --max-levels " + std::to_string(capacity) +
           " or --max-energy K, or rebuild with -DLINEPOP_MAXLEV=" + std::to_string(nlev));
  }

  if (o.output == "-") {
    write_data_file(recio::stdout_unit, sel, source);
  } else {
    recio::open_unit(output_unit, o.output, recio::Status::unknown);
    write_data_file(output_unit, sel, source);
    recio::close_unit(output_unit);
  }

  if (sel.dropped_levels > 0) {
    const int total_lines = static_cast<int>(sel.kept.lines.size()) + sel.dropped_lines;
    say("molconv: " + source + ": kept the lowest " + std::to_string(nlev) + " of " +
        std::to_string(nlev + sel.dropped_levels) + " levels (up to " +
        kelvin_text(highest_energy(sel.kept)) + "); " +
        std::to_string(sel.dropped_lines) + " of " + std::to_string(total_lines) +
        " transitions dropped");
  }
}

void main_program() {
  const ParsedArgs p = parse_args(arguments);
  switch (p.action) {
    case ParsedArgs::Action::help:
      print_help();
      return;
    case ParsedArgs::Action::version:
      recio::write_text(recio::stdout_unit, "molconv (rotlines) " ROTLINES_VERSION);
      return;
    case ParsedArgs::Action::usage_error:
      usage_error(p.error);
    case ParsedArgs::Action::convert:
      convert(p.options);
      return;
  }
}

}  // namespace

int run(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  recio::run_program("molconv", main_program);
}

}  // namespace molconv
