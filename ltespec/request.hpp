// What a run of ltespec is asked to compute: the frequency axis, the
// telescope, the components, and where the results go.  Filled from the
// command line (options.hpp) or from a model file (model_file.hpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lte/spectrum.hpp"
#include "lte/velocity.hpp"
#include "molfile/load_model.hpp"
#include "physics/constants.hpp"

namespace ltespec {

struct Component {
  std::string file;                              // the molecule's file ("-": standard input)
  std::optional<std::string> partition_table;    // for a catalogue file
  molfile::Format format = molfile::Format::detect;
  std::string name;                              // tau_NAME and the plot's legend
  bool explicit_name = false;                    // given in the model file (else the stem)
  double column_cm2 = 0;
  double tex_k = 0;
  double fwhm_kms = 0;
  double vlsr_kms = 0;
  double size_arcsec = 0;                        // 0: fills the beam
};

struct Spectrum {
  // The axis: a band cut into channels, or the channels of an observed
  // spectrum.
  double fmin_ghz = 0, fmax_ghz = 0;             // --band
  double channel_mhz = 0;                        // --channel
  std::optional<std::string> observed;           // --observed
  double background_k = phys::cmb_temperature;   // --tbg
  lte::Beam beam;                                // --beam or --dish
  lte::VelocityConvention convention = lte::VelocityConvention::radio;
};

struct Outputs {
  std::optional<std::string> csv;                // -o ("-": standard output)
  std::optional<std::string> fits;               // --fits
  std::optional<std::string> plot;               // --plot
  std::optional<double> rest_ghz;                // --rest: RESTFRQ of the FITS file
};

struct Request {
  Spectrum spectrum;
  std::vector<Component> components;
  Outputs outputs;
  std::optional<std::string> model_file;         // --model
  std::vector<std::string> command;              // the words of the command, for HISTORY
  std::vector<std::string> notes;                // said on standard error before the run
};

// The stem of a file name: "dir/co.lamda" -> "co", "-" -> "stdin".
std::string file_stem(const std::string& path);

}  // namespace ltespec
