// The command line of ltefit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cmdline/cli.hpp"
#include "ltefit/windows.hpp"
#include "plot/figure.hpp"

namespace ltefit {

struct Options {
  std::string model;                     // --model
  std::optional<std::string> observed;   // --observed (else the model's [spectrum] observed)
  std::vector<Window> windows;           // --window, repeatable
  std::optional<double> rms_k;           // --rms
  std::optional<double> rest_ghz;        // --rest: the rest frequency of velocity windows
  bool scale_errors = false;             // --scale-errors
  long max_evaluations = 4000;           // --max-evaluations
  int mc_draws = 0;                      // --mc
  std::uint64_t seed = 1;                // --seed
  std::optional<std::string> json;       // --json
  std::optional<std::string> csv;        // -o
  std::optional<std::string> plot;       // --plot
  plot::Format plot_format = plot::Format::png;
};

// Reads the arguments (without the program name) into `options`.
// --help and --version win over everything else.
cmdline::Parsed parse_options(std::span<const char* const> args, Options& options);

}  // namespace ltefit
