// The spectrum of the components on the channels: each component's
// brightness and mean opacity (and each of its species' opacity), and
// their sum.
//
// A component is one gas: the opacities of all the lines of all its
// species add before the exponential, at its one T_ex, v_lsr, width and
// size.  Components add their brightness (side by side in the beam).
#pragma once

#include <string>
#include <vector>

#include "lte/channel_average.hpp"
#include "ltespec/request.hpp"
#include "ltespec/spectral_axis.hpp"
#include "molfile/model.hpp"

namespace ltespec {

// One species' share of a component's opacity.
struct SpeciesSpectrum {
  std::string name;
  std::string column;       // its column tau_COLUMN (species_names.hpp)
  std::vector<double> tau;  // its channel mean of sum tau_l over its own lines;
                            // empty when it is its component's only species
  std::size_t lines_reaching = 0;  // its lines whose window reaches into the band
};

struct ComponentSpectrum {
  std::string name;
  std::vector<double> t_k;  // its brightness per channel, K
  std::vector<double> tau;  // its channel mean of sum tau_l, all species together
  std::vector<SpeciesSpectrum> species;  // in the order of Component::species
  double eta_max = 1;       // its largest beam dilution over the band
  std::size_t lines_reaching = 0;  // lines whose window reaches into the band
  double rest_hz = 0;              // the rest frequency of one of them

  // The channel mean opacity of species `s` (the component's own when it
  // holds one species).
  const std::vector<double>& species_tau(std::size_t s) const {
    return species.size() == 1 ? tau : species[s].tau;
  }
};

struct SpectrumResult {
  lte::ChannelGrid grid;
  std::vector<double> total_k;  // the sum of the components
  std::vector<ComponentSpectrum> components;
  SpectralAxis axis;  // set after the computation, for the outputs (spectral_axis.hpp)
};

// Computes `components` on `grid`: models[k][s] is the model of species
// s of component k.  `warn` is called with each warning's text.
void compute_spectrum(const Spectrum& spectrum, const std::vector<Component>& components,
                      const std::vector<std::vector<molfile::Model>>& models,
                      const lte::ChannelGrid& grid,
                      SpectrumResult& out, void (*warn)(const std::string&));

}  // namespace ltespec
