// The spectrum of components in LTE, channel by channel.
//
// Within a component, the opacities of its lines add before the
// exponential (overlapping hyperfine components, crowded bands):
//
//   T_c(nu) = eta_c [J_nu(Tex) - J_nu(Tbg)] (1 - exp(-sum_l tau_l(nu)))
//
// with J at the channel's centre frequency and eta_c the beam dilution.
// Components add their brightness: they sit side by side in the beam;
// components one behind the other along a line of sight are not
// modelled.
#pragma once

#include <vector>

#include "lte/channel_average.hpp"
#include "lte/opacity_profile.hpp"
#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace lte {

// The telescope's beam: a Gaussian of a fixed FWHM, or that of a dish
// (1.2 lambda / D at each frequency); neither: every source fills it.
struct Beam {
  double fwhm_arcsec = 0;  // above 0: a fixed beam
  double dish_m = 0;       // above 0: a dish of this diameter
};

// The beam dilution at `freq_hz` of a source of FWHM `size_arcsec` (0: it
// fills the beam, eta = 1).
double dilution(const Beam& beam, double size_arcsec, double freq_hz);

// The opacity profile of each line of `model` for a total column density
// `column` (cm-2) at `tex` (Q(tex) given), tau0 as line_at gives it.
std::vector<OpacityLine> opacity_lines(const molfile::Model& model, const PartitionValue& q,
                                       double tex, double column, const OpacityProfile& profile);

// A component's brightness in each channel of `grid` (K), from its
// channel averages: eta(nu_i) [J(Tex, nu_i) - J(Tbg, nu_i)] emission_i.
void component_brightness(const ChannelGrid& grid, const ChannelAverages& averages, double tex,
                          double background_k, const Beam& beam, double size_arcsec,
                          std::vector<double>& t_k);

}  // namespace lte
