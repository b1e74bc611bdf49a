// molconv's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace molconv {

struct Options {
  std::string input;                // LAMDA file; "-" is standard input
  std::string output;               // transition data file; "-" is standard output
  std::optional<int> max_levels;    // keep at most this many of the lowest levels
  std::optional<double> max_energy; // keep the levels at or below this energy, K
};

struct ParsedArgs {
  enum class Action { convert, help, version, usage_error } action = Action::convert;
  Options options;
  std::string error;  // for usage_error: what is wrong (control characters shown as '?')
};

// Reads the arguments after the program name.  Options may stand before,
// between or after the operands, as --opt VALUE or --opt=VALUE; "--" ends
// the options; "-" is an operand.
ParsedArgs parse_args(const std::vector<std::string>& args);

}  // namespace molconv
