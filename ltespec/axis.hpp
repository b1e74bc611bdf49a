// The frequency axis of a spectrum: a band cut into channels, of equal
// width in frequency or in velocity.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lte/channel_average.hpp"
#include "lte/velocity.hpp"

namespace ltespec {

// Most channels one spectrum holds.
inline constexpr std::size_t max_channels = 100000000;

// Reads "FMIN:FMAX" (GHz, two numbers, 0 <= FMIN < FMAX).  False with
// `error` set (one sentence) for anything else.
bool parse_band(std::string_view text, double& fmin_ghz, double& fmax_ghz, std::string& error);

// The channels of [FMIN, FMAX] at WIDTH MHz: channel i covers
// [FMIN + i W, FMIN + (i + 1) W] for i < n = ceil((FMAX - FMIN)/W - 1e-9).
// False with `error` set when there would be more than max_channels, or
// a channel would reach beyond the largest finite frequency in Hz.
bool band_channels(double fmin_ghz, double fmax_ghz, double channel_mhz, lte::ChannelGrid& grid,
                   std::string& error);

// Reads "VMIN:VMAX" (km/s, two numbers, VMIN < VMAX).  False with
// `error` set (one sentence) for anything else.
bool parse_velocity_band(std::string_view text, double& vmin_kms, double& vmax_kms,
                         std::string& error);

// The channels of [VMIN, VMAX] at WIDTH km/s for a line of rest frequency
// `rest_hz` in `convention`: in velocity, channel j covers
// [VMIN + j W, VMIN + (j + 1) W] for j < n = ceil((VMAX - VMIN)/W - 1e-9),
// its centre the middle of that.  The grid is ascending in frequency, so
// that its channel i is the velocity channel n - 1 - i.  Radio: channels
// equal in frequency (width nu0 W / c).  Optical and relativistic: each
// edge and centre is the frequency of its velocity, the widths varying
// along the axis.  False with `error` set when there would be more than
// max_channels, or when an edge is a velocity no frequency answers.
bool velocity_channels(double vmin_kms, double vmax_kms, double channel_kms, double rest_hz,
                       lte::VelocityConvention convention, lte::ChannelGrid& grid,
                       std::string& error);

// The velocity at the centre of channel `i` of a grid made by
// velocity_channels with these VMIN and W: VMIN + (n - 1 - i + 1/2) W,
// as written in velocity and not through its frequency.
double velocity_channel_centre(double vmin_kms, double channel_kms, std::size_t count,
                               std::size_t i);

}  // namespace ltespec
