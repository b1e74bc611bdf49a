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
#include "ltespec/free_value.hpp"
#include "physics/constants.hpp"

namespace ltespec {

// One molecule of a component: its file, how much of it there is, and
// the name its columns and curves carry.
struct Species {
  std::string file;                              // the molecule's file ("-": standard input)
  std::optional<std::string> partition_table;    // for a catalogue file
  molfile::Format format = molfile::Format::detect;
  std::string name;                              // tau_NAME and the plot's legend
  bool explicit_name = false;                    // given in the model file
  double column_cm2 = 0;
};

// One gas: one excitation temperature, velocity, line width and size for
// all its species, whose opacities add before the exponential.
struct Component {
  std::string name;                              // empty until named (species_names.hpp)
  bool explicit_name = false;                    // given in the model file
  double tex_k = 0;
  double fwhm_kms = 0;
  double vlsr_kms = 0;
  double size_arcsec = 0;                        // 0: fills the beam
  std::vector<Species> species;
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
  // The axis in velocity instead of --band/--channel: [vmin, vmax] cut
  // into channels of vchannel km/s about Outputs::rest_ghz (axis.hpp).
  bool velocity_band = false;                    // --vband given
  double vmin_kms = 0, vmax_kms = 0;             // --vband
  double vchannel_kms = 0;                       // --vchannel
  enum class XAxis { automatic, frequency, velocity };
  XAxis xaxis = XAxis::automatic;                // --xaxis (automatic: velocity with --vband)
  std::optional<double> eta_mb;                  // --eta-mb: T_A* = eta_mb T_mb
};

struct Outputs {
  std::optional<std::string> csv;                // -o ("-": standard output)
  std::optional<std::string> fits;               // --fits
  std::optional<std::string> plot;               // --plot
  std::optional<std::string> title;              // --title: the plot's title
  std::optional<double> rest_ghz;                // --rest: the rest frequency of the velocities
};

struct Request {
  Spectrum spectrum;
  std::vector<Component> components;
  Outputs outputs;
  std::optional<std::string> model_file;         // --model
  std::vector<std::string> command;              // the words of the command, for HISTORY
  std::vector<std::string> notes;                // said on standard error before the run
  std::vector<FreeValue> free_values;            // ltefit's: the model file's tables of values
};

// The stem of a file name: "dir/co.lamda" -> "co", "-" -> "stdin".
std::string file_stem(const std::string& path);

}  // namespace ltespec
