/*
 * Turns the argument list into one ParsedArgs in a single pass from left to right. Operands are
 * collected and counted only after the loop, while help, version or a faulty option returns at
 * once, so whichever comes first decides. Option values go through strict number readers that must
 * use up the whole text.
 */
#include "molconv/options.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace molconv {

namespace {

// An argument as a message shows it: control characters become '?', so
// that the message stays one line.
std::string shown(std::string_view arg) {
  std::string s(arg);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "\"" + s + "\"";
}

ParsedArgs usage_error(std::string what) {
  ParsedArgs p;
  p.action = ParsedArgs::Action::usage_error;
  p.error = std::move(what);
  return p;
}

bool whole_number(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // from_chars skips no blanks and takes no plus sign, and ptr must reach the end: "12" reads,
  // while "12x", "+12" and an empty text do not.
  return ec == std::errc() && ptr == end;
}

bool real_number(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::fixed | std::chars_format::scientific);
  // from_chars also accepts "inf" and "nan", which isfinite turns away; a NaN limit would keep no
  // level.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

ParsedArgs parse_args(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::vector<std::string> operands;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") return ParsedArgs{ParsedArgs::Action::help, {}, {}};
    if (arg == "--version") return ParsedArgs{ParsedArgs::Action::version, {}, {}};

    const std::size_t eq = arg.find('=');
    // Without '=' eq is npos, and substr then takes the whole argument.
    const std::string name = arg.substr(0, eq);
    if (name != "--max-levels" && name != "--max-energy") {
      return usage_error("unknown option " + shown(arg));
    }
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is the value whatever it looks like, so "--max-energy -5" gives -5; ++i
      // keeps the loop from reading it again.
      value = args[++i];
    } else {
      return usage_error("option " + name + " needs a value");
    }
    if (name == "--max-levels") {
      int n = 0;
      if (!whole_number(value, n) || n < 1)
        return usage_error("--max-levels takes a whole number from 1 up, not " + shown(value));
      // A repeated option overrides the earlier one.
      parsed.options.max_levels = n;
    } else {
      double k = 0;
      if (!real_number(value, k))
        return usage_error("--max-energy takes a number of kelvin, not " + shown(value));
      parsed.options.max_energy = k;
    }
  }
  if (operands.empty()) return usage_error("INPUT and OUTPUT are missing");
  if (operands.size() == 1) return usage_error("OUTPUT is missing after " + shown(operands[0]));
  if (operands.size() > 2) return usage_error("unexpected argument " + shown(operands[2]));
  parsed.options.input = operands[0];
  parsed.options.output = operands[1];
  return parsed;
}

}  // namespace molconv
