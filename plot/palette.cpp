// The colour-blind-safe palette of the series.
#include "plot/palette.hpp"

#include <algorithm>
#include <array>

#include "plot/figure.hpp"

namespace plot {

namespace {

constexpr Colour rgb(int hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

// Okabe-Ito: blue, vermilion, bluish green, reddish purple, orange, sky
// blue, black; yellow, hardest to see on white, last.
constexpr std::array<Colour, 8> palette{rgb(0x0072B2), rgb(0xD55E00), rgb(0x009E73),
                                        rgb(0xCC79A7), rgb(0xE69F00), rgb(0x56B4E9),
                                        rgb(0x000000), rgb(0xF0E442)};

int wrap(int index) {
  int n = static_cast<int>(palette.size());
  return ((index % n) + n) % n;
}

}  // namespace

std::size_t palette_size() { return palette.size(); }

Colour palette_colour(int index) { return palette[static_cast<std::size_t>(wrap(index))]; }

Colour muted_colour() { return rgb(0x9A9A9A); }

std::vector<int> assign_colours(const std::vector<Series>& series) {
  std::array<bool, palette.size()> taken{};
  for (const Series& s : series) {
    if (!s.muted && s.colour >= 0) taken[static_cast<std::size_t>(wrap(s.colour))] = true;
  }
  std::vector<int> out;
  out.reserve(series.size());
  std::size_t next = 0;
  for (const Series& s : series) {
    if (s.muted) {
      out.push_back(-1);
    } else if (s.colour >= 0) {
      out.push_back(wrap(s.colour));
    } else {
      // The first free colour; once all are taken, they are used again
      // in order.
      if (std::all_of(taken.begin(), taken.end(), [](bool t) { return t; })) taken.fill(false);
      while (taken[next % palette.size()]) ++next;
      std::size_t index = next % palette.size();
      taken[index] = true;
      ++next;
      out.push_back(static_cast<int>(index));
    }
  }
  return out;
}

}  // namespace plot
