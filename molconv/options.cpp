#include "molconv/options.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace molconv {

namespace {

ParsedArgs usage_error(std::string what) {
  ParsedArgs p;
  p.action = ParsedArgs::Action::usage_error;
  p.error = std::move(what);
  return p;
}

bool whole_number(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool real_number(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::fixed | std::chars_format::scientific);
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
    if (arg == "--help") return ParsedArgs{ParsedArgs::Action::help, {}, {}};
    if (arg == "--version") return ParsedArgs{ParsedArgs::Action::version, {}, {}};

    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    if (name != "--max-levels" && name != "--max-energy") {
      return usage_error(arg.starts_with("--") ? "unrecognized option '" + arg + "'"
                                               : "invalid option '" + arg + "'");
    }
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return usage_error("option '" + name + "' requires an argument");
    }
    if (name == "--max-levels") {
      int n = 0;
      if (!whole_number(value, n) || n < 1)
        return usage_error("invalid number of levels '" + value + "' (a whole number from 1 up)");
      parsed.options.max_levels = n;
    } else {
      double k = 0;
      if (!real_number(value, k))
        return usage_error("invalid energy '" + value + "' (a number of kelvin)");
      parsed.options.max_energy = k;
    }
  }
  if (operands.empty()) return usage_error("missing operands INPUT and OUTPUT");
  if (operands.size() == 1) return usage_error("missing operand OUTPUT after '" + operands[0] + "'");
  if (operands.size() > 2) return usage_error("extra operand '" + operands[2] + "'");
  parsed.options.input = operands[0];
  parsed.options.output = operands[1];
  return parsed;
}

std::string help_text() {
  return "Usage: molconv [OPTION]... INPUT OUTPUT\n"
         "Convert the LAMDA molecular data file INPUT into the transition data file\n"
         "OUTPUT that linepop reads.  With - as INPUT, read standard input; with - as\n"
         "OUTPUT, write standard output.  Level energies are converted from cm-1 to K.\n"
         "\n"
         "  --max-levels N   keep only the N lowest levels, and the transitions\n"
         "                   between them\n"
         "  --max-energy K   keep only the levels at or below K kelvin, and the\n"
         "                   transitions between them\n"
         "  --help           display this help and exit\n"
         "  --version        output version information and exit\n"
         "\n"
         "Exit status: 0 done, 2 a usage error, a file that cannot be read or\n"
         "written, or a LAMDA file refused (one line on standard error names the\n"
         "file and the line); 128+N interrupted by signal N.\n";
}

}  // namespace molconv
