// Where a box (the legend, the notes) goes inside the plot area: the
// place that hides the least data.
#pragma once

#include <vector>

#include "plot/geometry.hpp"
#include "plot/occupancy.hpp"

namespace plot {

struct Placement {
  Rect box;
  int hidden = 0;      // marked cells under the box or just around it
  bool found = false;  // false: no candidate place fits (the box is too big)
};

// A place for a box of `w` x `h` inside `area`, `inset` from its edges:
// of the corners (top right, top left, bottom right, bottom left), the
// middles of the top and bottom edges, and the places just below or
// above a box already `taken`, the first that hides the fewest marked
// cells (counting those within inset / 2 around it) and overlaps no taken
// box.  `top_only` keeps to the places along
// the top edge and those stacked below them.
Placement place_box(const Rect& area, double w, double h, double inset, const Occupancy& ink,
                    const std::vector<Rect>& taken, bool top_only);

}  // namespace plot
