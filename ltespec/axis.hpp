// The frequency axis of a spectrum: a band cut into channels.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lte/channel_average.hpp"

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

}  // namespace ltespec
