// The colours of the series: a fixed palette that readers with the common
// colour-vision deficiencies can tell apart (Okabe and Ito), ordered so
// that the first few stand out best on white.
#pragma once

#include <cstddef>
#include <vector>

#include "plot/figure.hpp"

namespace plot {

struct Colour {
  double r = 0, g = 0, b = 0;
};

// The number of colours in the palette.
std::size_t palette_size();

// The palette's colour `index` (taken modulo its size; a negative index
// counts from the end).
Colour palette_colour(int index);

// The grey of a muted series.
Colour muted_colour();

// The palette index of each series: its own `colour` where it gives one,
// otherwise the first index no series has taken yet (counting explicit
// choices), in order; muted series get -1 (they are grey).
std::vector<int> assign_colours(const std::vector<Series>& series);

}  // namespace plot
