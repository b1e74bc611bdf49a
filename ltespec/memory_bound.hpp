// The memory a spectrum takes: every component keeps its brightness and
// opacity per channel, and the sum, the CSV rows, the FITS file and the
// plot take a few more values per channel.  A run that would need more
// than max_run_bytes is refused before anything is computed, with the
// memory it would need.
#pragma once

#include <cstddef>
#include <string>

namespace ltespec {

inline constexpr double max_run_bytes = 8.0 * 1024 * 1024 * 1024;  // 8 GiB

// The bytes a spectrum of `channels` channels and `components`
// components takes, about.
// Channels of varying width (`varying`) keep their edges and centres, in
// the run's grid and the result's copy.
double spectrum_bytes(std::size_t channels, std::size_t components, bool varying = false);

// False with `message` set ("... need about 24 GB of memory ...") when
// that is above max_run_bytes.
bool within_memory(std::size_t channels, std::size_t components, std::string& message,
                   bool varying = false);

}  // namespace ltespec
