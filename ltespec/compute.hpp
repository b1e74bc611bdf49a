// The spectrum of the components on the channels: each component's
// brightness and mean opacity, and their sum.
#pragma once

#include <string>
#include <vector>

#include "lte/channel_average.hpp"
#include "ltespec/request.hpp"
#include "molfile/model.hpp"

namespace ltespec {

struct ComponentSpectrum {
  std::string name;
  std::vector<double> t_k;  // its brightness per channel, K
  std::vector<double> tau;  // its channel mean of sum tau_l
  double eta_max = 1;       // its largest beam dilution over the band
  std::size_t lines_reaching = 0;  // lines whose window reaches into the band
  double rest_hz = 0;              // the rest frequency of one of them
};

struct SpectrumResult {
  lte::ChannelGrid grid;
  std::vector<double> total_k;  // the sum of the components
  std::vector<ComponentSpectrum> components;
};

// Computes `components` (their models loaded into `models`, in the same
// order) on `grid`.  `warn` is called with each warning's text.
void compute_spectrum(const Spectrum& spectrum, const std::vector<Component>& components,
                      const std::vector<molfile::Model>& models, const lte::ChannelGrid& grid,
                      SpectrumResult& out, void (*warn)(const std::string&));

}  // namespace ltespec
