// The command line of ltemodel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "physics/constants.hpp"

namespace ltemodel {

enum class InputFormat { detect, data, lamda };

struct Options {
  std::vector<double> temperatures;     // -T, K
  std::optional<double> column;         // -N, cm-2
  double width_kms = 1.0;               // -w, FWHM
  double background_k = phys::cmb_temperature;  // --tbg
  bool partition_only = false;          // --partition
  bool csv = false;                     // --csv
  std::optional<std::string> output;    // -o; standard output without it (or with "-")
  InputFormat format = InputFormat::detect;  // --format
  std::string input;                    // FILE
};

// What the command line asks for.
struct Request {
  enum class Kind { run, help, version, usage_error };
  Kind kind = Kind::run;
  std::string error;  // for a usage error: one short sentence
};

// Reads the arguments (without the program name).  Options and the one
// operand may come in any order; "--" ends the options.  An option's value
// is the rest of its word (-T20, --tex=20) or the next word (-T 20,
// --tex 20).  --help and --version win over everything else.
Request parse_options(std::span<const char* const> args, Options& options);

// The text of --help.
const char* help_text();

}  // namespace ltemodel
