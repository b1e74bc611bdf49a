#include "ltespec/memory_bound.hpp"

#include "cmdline/number_text.hpp"

namespace ltespec {

namespace {

// Doubles per channel: the sum, its FITS copy and the plot's abscissa and
// curve; and per component its brightness, opacity and the work of the
// computation.
constexpr double shared_per_channel = 4;
constexpr double per_component_channel = 4;
// A grid of varying widths: two edges and centres, each held twice.
constexpr double varying_per_channel = 4;

std::string gigabytes(double bytes) {
  std::string s;
  cmdline::append_significant(s, bytes / 1e9, 2);
  return s + " GB";
}

}  // namespace

double spectrum_bytes(std::size_t channels, std::size_t components, bool varying) {
  return static_cast<double>(channels) * 8.0 *
         (shared_per_channel + (varying ? varying_per_channel : 0.0) +
          per_component_channel * static_cast<double>(components));
}

bool within_memory(std::size_t channels, std::size_t components, std::string& message,
                   bool varying) {
  const double need = spectrum_bytes(channels, components, varying);
  if (need <= max_run_bytes) return true;
  message = std::to_string(channels) + " channels and " + std::to_string(components) +
            (components == 1 ? " component" : " components") + " need about " + gigabytes(need) +
            " of memory, above the " + gigabytes(max_run_bytes) +
            " a run may take: fewer or wider channels, or fewer components";
  return false;
}

}  // namespace ltespec
