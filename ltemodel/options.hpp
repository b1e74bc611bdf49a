// The command line of ltemodel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cmdline/cli.hpp"
#include "molfile/load_model.hpp"
#include "physics/constants.hpp"

namespace ltemodel {

enum class SortKey { file, w, tau, freq };

struct Options {
  std::vector<double> temperatures;              // -T, K
  std::vector<double> columns;                   // -N, cm-2; empty: thin-limit quantities only
  double width_kms = 1.0;                        // -w, FWHM
  double background_k = phys::cmb_temperature;   // --tbg
  bool partition_only = false;                   // --partition
  bool csv = false;                              // --csv
  std::optional<std::string> output;             // -o; standard output without it (or with "-")
  molfile::Format format = molfile::Format::detect;  // --format
  std::optional<std::string> partition_table;    // --partition-table
  std::vector<std::string> lines;                // --line, each a label or UPPER-LOWER
  std::optional<double> fmin_ghz, fmax_ghz;      // --fmin, --fmax
  SortKey sort = SortKey::file;                  // --sort
  std::string input;                             // FILE ("-": standard input)
  std::vector<std::string> notes;                // said on standard error before the run
};

// Reads the arguments (without the program name).  Options and the one
// operand may come in any order; "--" ends the options.  An option's value
// is the rest of its word (-T20, --tex=20) or the next word (-T 20,
// --tex 20).  --help and --version win over everything else.
cmdline::Parsed parse_options(std::span<const char* const> args, Options& options);

}  // namespace ltemodel
