/*
 * Turns a band given as text, in GHz or in km/s, into a grid of frequency channels in Hz. A parse
 * function reads and checks the two ends, then band_channels or velocity_channels counts the
 * channels and fills the grid. Frequency falls as velocity rises, so the velocity path starts from
 * the highest velocity. Channel widths are expected to be above 0. The grid may be partly filled
 * when a function returns false, so it is to be used only after true.
 */
#include "ltespec/axis.hpp"

#include <cmath>
#include <vector>

#include "cmdline/number.hpp"
#include "ltespec/memory_bound.hpp"
#include "physics/constants.hpp"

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
  // Both tests are negated comparisons, so that NaN fails them.
  if (!(lo >= 0.0) || !(hi > lo)) {
    error = "the band FMIN:FMAX must have 0 <= FMIN < FMAX, not \"" + std::string(text) + "\"";
    return false;
  }
  // Adding 0.0 turns -0, which passes the test above, into +0. The upper end needs no such step,
  // being above the lower one.
  fmin_ghz = lo + 0.0;
  fmax_ghz = hi;
  return true;
}

bool band_channels(double fmin_ghz, double fmax_ghz, double channel_mhz, lte::ChannelGrid& grid,
                   std::string& error) {
  // Rounded up so that the channels cover the band: 100 to 100.25 GHz in 100 MHz channels is 2.5,
  // hence 3, and the last one ends at 100.3 GHz. The 1e-9 keeps rounding from adding a channel to
  // a band that divides evenly.
  const double count = std::ceil((fmax_ghz - fmin_ghz) * 1e3 / channel_mhz - 1e-9);
  // Must come before the conversion to an integer, which is undefined for a double out of its
  // range.
  if (!(count <= static_cast<double>(max_channels))) {
    error = "the band holds more than 10^8 channels of that width";
    return false;
  }
  grid.first_edge_hz = fmin_ghz * 1e9;
  grid.width_hz = channel_mhz * 1e6;
  // A band narrower than 1e-9 of a channel counts as 0 and still gets one channel.
  grid.count = count < 1.0 ? 1 : static_cast<std::size_t>(count);
  // Every frequency a run forms, in Hz, is a finite double.
  if (!std::isfinite(grid.edge(grid.count) + grid.width_hz)) {
    error = "the channels of that band and width reach beyond the largest frequency a run "
            "holds (1.8e308 Hz)";
    return false;
  }
  return true;
}

bool parse_velocity_band(std::string_view text, double& vmin_kms, double& vmax_kms,
                         std::string& error) {
  const std::size_t colon = text.find(':');
  double lo = 0;
  double hi = 0;
  if (colon == std::string_view::npos || !cmdline::parse_number(text.substr(0, colon), lo) ||
      !cmdline::parse_number(text.substr(colon + 1), hi)) {
    error = "the velocity band is VMIN:VMAX in km/s, two numbers, not \"" + std::string(text) +
            "\"";
    return false;
  }
  if (!(hi > lo)) {
    error = "the velocity band VMIN:VMAX must have VMIN < VMAX, not \"" + std::string(text) + "\"";
    return false;
  }
  // Either end can be -0 here, as the upper one is in -5:-0.
  vmin_kms = lo + 0.0;
  vmax_kms = hi + 0.0;
  return true;
}

double velocity_channel_centre(double vmin_kms, double channel_kms, std::size_t count,
                               std::size_t i) {
  // `i` counts in order of frequency, so 0 is the highest velocity: with vmin -10, channels of 5
  // and a count of 4, i = 0 gives 7.5 and i = 3 gives -7.5.
  return vmin_kms + channel_kms * (static_cast<double>(count - 1 - i) + 0.5);
}

bool velocity_channels(double vmin_kms, double vmax_kms, double channel_kms, double rest_hz,
                       lte::VelocityConvention convention, lte::ChannelGrid& grid,
                       std::string& error) {
  const double count = std::ceil((vmax_kms - vmin_kms) / channel_kms - 1e-9);
  if (!(count <= static_cast<double>(max_channels))) {
    error = "the velocity band holds more than 10^8 channels of that width";
    return false;
  }
  const std::size_t n = count < 1.0 ? 1 : static_cast<std::size_t>(count);
  // Can lie above vmax, as the count is rounded up: 0 to 1 km/s in steps of 0.3 makes 4 channels
  // and a top of 1.2. The checks below therefore use this value and not vmax.
  const double top_kms = vmin_kms + channel_kms * static_cast<double>(n);
  // The top velocity gives the lowest frequency, which must stay above 0, and vmin the highest,
  // which must be finite. Both velocities are tested before either is converted.
  if (!lte::possible_velocity(convention, vmin_kms) ||
      !lte::possible_velocity(convention, top_kms) ||
      !(lte::shifted_frequency(convention, top_kms, rest_hz) > 0.0) ||
      !std::isfinite(lte::shifted_frequency(convention, vmin_kms, rest_hz))) {
    error = std::string("no frequency answers the velocity band's edges in the ") +
            std::string(lte::convention_name(convention)) + " convention: " +
            (convention == lte::VelocityConvention::optical ? "v must be above -c"
                                                            : "|v| must be below c") +
            " (299792.458 km/s)";
    return false;
  }
  if (convention == lte::VelocityConvention::radio) {
    // nu = nu0 (1 - v/c): equal in velocity is equal in frequency.
    grid = lte::ChannelGrid{};
    grid.first_edge_hz = lte::shifted_frequency(convention, top_kms, rest_hz);
    // For a rest frequency of 299.792458 GHz, a channel of 1 km/s is 1 MHz wide.
    grid.width_hz = rest_hz * (channel_kms / phys::si::light_speed_kms);
    grid.count = n;
  } else {
    // The edges and centres are made only when the run could hold them
    // with one component (the run checks again with all of them).
    if (!within_memory(n, 1, error, true)) return false;
    // Velocity channel j is frequency channel n - 1 - j.
    std::vector<double> edges(n + 1);
    std::vector<double> centres(n);
    // Edge 0 belongs to the top velocity and edge n to vmin, so the frequencies run upwards.
    for (std::size_t i = 0; i <= n; ++i)
      edges[i] = lte::shifted_frequency(
          convention, vmin_kms + channel_kms * static_cast<double>(n - i), rest_hz);
    // Each centre is the frequency of the channel's middle velocity, which need not lie halfway
    // between the edges where the relation is not linear.
    for (std::size_t i = 0; i < n; ++i)
      centres[i] = lte::shifted_frequency(
          convention, velocity_channel_centre(vmin_kms, channel_kms, n, i), rest_hz);
    for (std::size_t i = 0; i < n; ++i) {
      // Velocities very close together can round to the same frequency, which would leave a
      // channel without width.
      if (!(edges[i] < edges[i + 1])) {
        error = "the velocity channels are too narrow for their frequencies to differ";
        return false;
      }
    }
    grid = lte::varying_grid(std::move(edges), std::move(centres));
  }
  // Serves both branches; on the radio path it is the only test that the width has not come out as
  // 0.
  if (!(grid.width_hz > 0.0) || !std::isfinite(grid.edge(grid.count))) {
    error = "the velocity channels are too narrow for their frequencies to differ";
    return false;
  }
  return true;
}

}  // namespace ltespec
