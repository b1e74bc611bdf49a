// The command line of rotdiag.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cmdline/cli.hpp"
#include "molfile/load_model.hpp"
#include "physics/constants.hpp"
#include "plot/figure.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

enum class OutputFormat { text, csv, json };

struct Options {
  Method method = Method::diagram;                   // -m
  double width_kms = 0.0;                            // -w, FWHM; 0: not given
  double background_k = phys::cmb_temperature;       // --tbg
  double match_mhz = 1.0;                            // --match
  double rest_ghz = 0.0;                             // --rest; 0: none
  OutputFormat format = OutputFormat::text;          // --csv, --json
  std::optional<std::string> output;                 // -o; standard output without it (or "-")
  std::optional<std::string> plot;                   // --plot
  plot::Format plot_format = plot::Format::png;      // from --plot's extension
  int mc_draws = 0;                                  // --mc; 0: none
  std::uint64_t seed = 1;                            // --seed
  molfile::Format file_format = molfile::Format::detect;  // --format
  std::optional<std::string> partition_table;        // --partition-table
  std::string molfile;                               // MOLFILE ("-": standard input)
  std::string measured;                              // MEASURED ("-": standard input)
};

// Reads the arguments (without the program name).  --help and --version
// win over everything else.
cmdline::Parsed parse_options(std::span<const char* const> args, Options& options);

}  // namespace rotdiag
