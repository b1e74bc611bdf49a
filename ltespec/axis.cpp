#include "ltespec/axis.hpp"

#include <cmath>

#include "cmdline/number.hpp"

namespace ltespec {

bool parse_band(std::string_view text, double& fmin_ghz, double& fmax_ghz, std::string& error) {
  const std::size_t colon = text.find(':');
  double lo = 0;
  double hi = 0;
  if (colon == std::string_view::npos || !cmdline::parse_number(text.substr(0, colon), lo) ||
      !cmdline::parse_number(text.substr(colon + 1), hi)) {
    error = "the band is FMIN:FMAX in GHz, two numbers, not \"" + std::string(text) + "\"";
    return false;
  }
  if (!(lo >= 0.0) || !(hi > lo)) {
    error = "the band FMIN:FMAX must have 0 <= FMIN < FMAX, not \"" + std::string(text) + "\"";
    return false;
  }
  fmin_ghz = lo + 0.0;
  fmax_ghz = hi;
  return true;
}

bool band_channels(double fmin_ghz, double fmax_ghz, double channel_mhz, lte::ChannelGrid& grid,
                   std::string& error) {
  const double count = std::ceil((fmax_ghz - fmin_ghz) * 1e3 / channel_mhz - 1e-9);
  if (!(count <= static_cast<double>(max_channels))) {
    error = "the band holds more than 10^8 channels of that width";
    return false;
  }
  grid.first_edge_hz = fmin_ghz * 1e9;
  grid.width_hz = channel_mhz * 1e6;
  grid.count = count < 1.0 ? 1 : static_cast<std::size_t>(count);
  // Every frequency a run forms, in Hz, is a finite double.
  if (!std::isfinite(grid.edge(grid.count) + grid.width_hz)) {
    error = "the channels of that band and width reach beyond the largest frequency a run "
            "holds (1.8e308 Hz)";
    return false;
  }
  return true;
}

}  // namespace ltespec
