// The spectrum of components in LTE, channel by channel.
//
// Within a component, the opacities of its lines add before the
// exponential (overlapping hyperfine components, crowded bands):
//
//   T_c(nu) = eta_c(nu) [J_nu(Tex) - J_nu(Tbg)] (1 - exp(-sum_l tau_l(nu)))
//
// with eta_c the beam dilution, and a channel holds the mean of T_c over
// it (channel_average.hpp): J and eta are taken at each quadrature node,
// not at the channel's centre.
// Components add their brightness: they sit side by side in the beam;
// components one behind the other along a line of sight are not
// modelled.
#pragma once

#include <span>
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

// The same for the lines whose window may reach into [band_lo_hz,
// band_hi_hz]; the others are passed over without their tau0 being
// formed, by a bound on it that costs a few operations a line (every
// line of the result that reaches the band is as the call above gives it).
std::vector<OpacityLine> opacity_lines(const molfile::Model& model, const PartitionValue& q,
                                       double tex, double column, const OpacityProfile& profile,
                                       double band_lo_hz, double band_hi_hz);

// eta(nu) [J(Tex, nu) - J(Tbg, nu)], K: what a unit of 1 - exp(-tau)
// is seen as at `freq_hz`.
double brightness_scale(double freq_hz, double tex, double background_k, const Beam& beam,
                        double size_arcsec);

// A component's channel averages over `grid` (channel_average.hpp) and
// its brightness in each channel (K): the channel's mean of
// eta(nu) [J(Tex, nu) - J(Tbg, nu)] (1 - exp(-sum tau_l(nu))).
void component_brightness(const ChannelGrid& grid, const OpacityProfile& profile,
                          std::span<const OpacityLine> lines, double tex, double background_k,
                          const Beam& beam, double size_arcsec, ChannelAverages& averages,
                          std::vector<double>& t_k);

}  // namespace lte
