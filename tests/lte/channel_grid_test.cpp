// Channels whose widths vary along the axis (equal in optical or
// relativistic velocity, or on a logarithmic axis): each channel's value
// is still the exact box mean over its own edges, and the channel a
// frequency falls in is found on either kind of grid.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lte/channel_average.hpp"
#include "lte/opacity_profile.hpp"
#include "physics/constants.hpp"

namespace {

using lte::ChannelAverages;
using lte::ChannelGrid;
using lte::OpacityLine;
using lte::OpacityProfile;

// A channel of a grid of varying widths holds what a band of that one
// channel holds, for lines narrower and wider than the channels, thin and
// saturated, and lines that begin between channels far apart.
TEST(VaryingGrid, EachChannelIsTheBoxMeanOverItsOwnEdges) {
  OpacityProfile profile;
  profile.fwhm_kms = 1.0;
  const double rest = 100e9;
  const double per_kms = rest / phys::si::light_speed_kms;
  // Widths growing geometrically from 0.05 to ~20 km/s, with a gap.
  std::vector<double> edges{rest - 30.0 * per_kms};
  double w = 0.05 * per_kms;
  while (edges.back() < rest + 40.0 * per_kms) {
    edges.push_back(edges.back() + w);
    w *= 1.35;
  }
  std::vector<double> centres;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i)
    centres.push_back(0.5 * (edges[i] + edges[i + 1]));
  const ChannelGrid grid = lte::varying_grid(edges, centres);
  ASSERT_FALSE(grid.uniform());
  ASSERT_EQ(grid.count, centres.size());
  const std::vector<OpacityLine> lines{
      lte::opacity_line(profile, rest - 29.0 * per_kms, std::log(0.3)),
      lte::opacity_line(profile, rest, std::log(50.0)),
      lte::opacity_line(profile, rest + 0.4 * per_kms, std::log(1e-3)),
      lte::opacity_line(profile, rest + 25.0 * per_kms, std::log(2.0))};
  const auto scale = [](double nu) { return 1e-10 * nu; };
  ChannelAverages all;
  lte::channel_averages(grid, profile, lines, all, scale);
  double peak = 0;
  for (std::size_t i = 0; i < grid.count; ++i) {
    ChannelGrid one;
    one.first_edge_hz = edges[i];
    one.width_hz = edges[i + 1] - edges[i];
    one.count = 1;
    ChannelAverages alone;
    lte::channel_averages(one, profile, lines, alone, scale);
    EXPECT_NEAR(all.tau[i], alone.tau[0], 1e-12 * (1.0 + alone.tau[0])) << i;
    EXPECT_NEAR(all.brightness[i], alone.brightness[0], 1e-12 * (1.0 + alone.brightness[0])) << i;
    peak = std::max(peak, all.brightness[i]);
    EXPECT_EQ(grid.centre(i), centres[i]);
    EXPECT_EQ(grid.edge(i), edges[i]);
  }
  EXPECT_GT(peak, 1.0);
}

// The channel holding a frequency: a channel's low edge belongs to it,
// and beyond the grid the nearest channel is given.
TEST(VaryingGrid, TheChannelAtAFrequency) {
  const ChannelGrid varying = lte::varying_grid({1.0, 2.0, 4.0, 8.0}, {1.5, 3.0, 6.0});
  ChannelGrid uniform;
  uniform.first_edge_hz = 1.0;
  uniform.width_hz = 2.0;
  uniform.count = 3;
  const struct {
    const ChannelGrid* grid;
    double hz;
    std::size_t channel;
  } cases[] = {
      {&varying, 0.5, 0}, {&varying, 1.0, 0}, {&varying, 1.99, 0}, {&varying, 2.0, 1},
      {&varying, 5.0, 2}, {&varying, 8.0, 2}, {&varying, 9.0, 2},  {&uniform, 0.5, 0},
      {&uniform, 3.0, 1}, {&uniform, 6.9, 2}, {&uniform, 7.0, 2},  {&uniform, 1e300, 2},
  };
  for (const auto& k : cases)
    EXPECT_EQ(k.grid->channel_at(k.hz), k.channel) << k.hz << (k.grid->uniform() ? " uniform" : "");
}

}  // namespace
