// A component's opacity, and its brightness, averaged over the channels
// of a spectrum.
//
// A channel's value is the mean over the channel (a box of the channel's
// width) of 1 - exp(-sum_l tau_l(nu)), and of the brightness
// s(nu) (1 - exp(-sum_l tau_l(nu))) where a brightness scale s is given
// (spectrum.hpp: eta(nu) [J(Tex, nu) - J(Tbg, nu)]), not their values at
// the channel's centre: the two differ as soon as a line is not much
// wider than a channel, and s changes across a broad channel.  The mean
// is taken by Gauss-Legendre quadrature on pieces no wider than 0.35 of the
// narrowest feature of the lines present there, every channel edge a
// boundary between pieces; a line adds its opacity at the nodes inside
// its window.  It holds to 1e-6 of the peak for any ratio of line width
// to channel width, saturated lines included (the window's edge inside a
// piece costs at most its 1.6e-7 of the peak, opacity_profile.hpp).
//
// The lines are taken in order of frequency, and each is evaluated only
// at the nodes inside its window: the work grows with the channels plus,
// for each line, the nodes its window holds.  It never grows with
// channels times lines, nor with the square of the lines that overlap.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "lte/opacity_profile.hpp"

namespace lte {

// Channels side by side, ascending in frequency.  Of equal width: channel
// i covers [first_edge_hz + i width_hz, first_edge_hz + (i + 1) width_hz].
// Or, when `edges_hz` is not empty, of widths that vary along the axis
// (channels equal in optical or relativistic velocity, a logarithmic
// axis): channel i covers [edges_hz[i], edges_hz[i + 1]] and its centre,
// the frequency its value is labelled with, is centres_hz[i] (count + 1
// edges and count centres, ascending; first_edge_hz and width_hz are
// then the first edge and the mean width).
struct ChannelGrid {
  double first_edge_hz = 0;
  double width_hz = 1;
  std::size_t count = 0;
  std::vector<double> edges_hz = {};
  std::vector<double> centres_hz = {};

  bool uniform() const { return edges_hz.empty(); }
  double edge(std::size_t i) const {
    return edges_hz.empty() ? first_edge_hz + width_hz * static_cast<double>(i) : edges_hz[i];
  }
  double centre(std::size_t i) const {
    return edges_hz.empty() ? first_edge_hz + width_hz * (static_cast<double>(i) + 0.5)
                            : centres_hz[i];
  }
  // The channel holding `hz` (a channel's low edge belongs to it), for
  // `hz` in [edge(0), edge(count)); clamped to 0 and count - 1 outside.
  std::size_t channel_at(double hz) const;
};

// Channels of widths that vary: `edges_hz` (count + 1, strictly
// ascending) and `centres_hz` (count, each inside its channel).
ChannelGrid varying_grid(std::vector<double> edges_hz, std::vector<double> centres_hz);

struct ChannelAverages {
  std::vector<double> emission;    // mean of 1 - exp(-sum tau_l) over each channel
  std::vector<double> tau;         // mean of sum tau_l over each channel
  std::vector<double> brightness;  // mean of s(nu) (1 - exp(-sum tau_l)), where s is given
};

// What each unit of 1 - exp(-sum tau) is worth at a frequency (Hz).
using BrightnessScale = std::function<double(double)>;

// The averages over `grid` of the lines of one component, in any order;
// `brightness` as well where `scale` is given (else it is left empty).
void channel_averages(const ChannelGrid& grid, const OpacityProfile& profile,
                      std::span<const OpacityLine> lines, ChannelAverages& out,
                      const BrightnessScale& scale = {});

}  // namespace lte
