// A component's opacity averaged over the channels of a spectrum.
//
// A channel's value is the mean of 1 - exp(-sum_l tau_l(nu)) over the
// channel (a box of the channel's width), not its value at the channel's
// centre: the two differ as soon as a line is not much wider than a
// channel.  The mean is taken by Gauss-Legendre quadrature on pieces no
// wider than a fraction of the narrowest feature present, with every
// line's window edge and every channel edge a boundary between pieces, so
// that it holds to 1e-6 of the peak for any ratio of line width to
// channel width, saturated lines included.
//
// The lines are taken in order of frequency, and each is evaluated only
// inside its window (opacity_profile.hpp): the work grows with the
// channels plus, for each line, the channels (or pieces) it reaches, and
// never with channels times lines.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "lte/opacity_profile.hpp"

namespace lte {

// Channels of equal width side by side: channel i covers
// [first_edge_hz + i width_hz, first_edge_hz + (i + 1) width_hz].
struct ChannelGrid {
  double first_edge_hz = 0;
  double width_hz = 1;
  std::size_t count = 0;

  double edge(std::size_t i) const { return first_edge_hz + width_hz * static_cast<double>(i); }
  double centre(std::size_t i) const {
    return first_edge_hz + width_hz * (static_cast<double>(i) + 0.5);
  }
};

struct ChannelAverages {
  std::vector<double> emission;  // mean of 1 - exp(-sum tau_l) over each channel
  std::vector<double> tau;       // mean of sum tau_l over each channel
};

// The averages over `grid` of the lines of one component, in any order.
void channel_averages(const ChannelGrid& grid, const OpacityProfile& profile,
                      std::span<const OpacityLine> lines, ChannelAverages& out);

}  // namespace lte
