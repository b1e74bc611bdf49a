// The channels a fit uses: those whose centres lie in one of the
// windows given with --window (all, without one).  A window is
// "FMIN:FMAX" in GHz, or "V1:V2km/s" in km/s (LSRK, the model's velocity
// convention), which needs the rest frequency (--rest).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lte/channel_average.hpp"
#include "lte/velocity.hpp"

namespace ltefit {

struct Window {
  double lo = 0, hi = 0;  // GHz, or km/s when `velocity`
  bool velocity = false;
  std::string text;       // as given
};

// Reads one window; false with `error` (one sentence) for anything but
// two numbers, the first below the second, optionally followed by
// "km/s" (or "GHz").
bool parse_window(std::string_view text, Window& out, std::string& error);

// The window in Hz: velocities through `rest_hz` in `convention`.
void window_hz(const Window& w, lte::VelocityConvention convention, double rest_hz, double& lo_hz,
               double& hi_hz);

// The channels of `grid` whose centres lie in a window (every channel
// when `windows` is empty) and whose value is not blank (NaN).
std::vector<std::size_t> window_channels(const lte::ChannelGrid& grid,
                                         const std::vector<double>& tb_k,
                                         const std::vector<Window>& windows,
                                         lte::VelocityConvention convention, double rest_hz);

}  // namespace ltefit
