// The command line of nltemodel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cmdline/cli.hpp"
#include "nlte/escape.hpp"
#include "physics/constants.hpp"
#include "plot/figure.hpp"

namespace nltemodel {

enum class SortKey { file, w, tau, freq };

// One -n: a partner's name as given and its densities.
struct DensityOption {
  int id = 0;              // LAMDA's partner number (1 H2 ... 7 H+)
  std::string given;       // as written ("p-H2")
  std::vector<double> values;  // cm^-3
};

struct Options {
  std::vector<double> temperatures;             // -T, K
  std::vector<DensityOption> densities;         // -n, in the order given
  std::vector<double> columns;                  // -N, cm-2
  double width_kms = 1.0;                       // -w, FWHM
  nlte::Geometry geometry = nlte::Geometry::sphere;
  double background_k = phys::cmb_temperature;  // --tbg
  std::optional<double> ortho_para;             // --opr
  std::vector<std::string> lines;               // --line
  std::optional<double> fmin_ghz, fmax_ghz;     // --fmin, --fmax
  SortKey sort = SortKey::file;                 // --sort
  bool csv = false;                             // --csv
  bool levels = false;                          // --levels
  std::optional<std::string> output;            // -o
  std::optional<std::string> plot;              // --plot
  plot::Format plot_format = plot::Format::png;  // from the --plot name
  unsigned jobs = 0;                            // -j; 0: the machine's cores
  int iteration_budget = 0;                     // --max-iterations (for tests); 0: the default
  std::string input;                            // FILE ("-": standard input)
};

// LAMDA's number of a partner name (H2, pH2, p-H2, para-H2, oH2, o-H2,
// ortho-H2, e, e-, H, He, H+), 0 for none.
int partner_id(std::string_view name);

// Reads the arguments (without the program name), as ltemodel does.
cmdline::Parsed parse_options(std::span<const char* const> args, Options& options);

}  // namespace nltemodel
