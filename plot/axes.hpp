// The frame around the plot area, its grid, ticks and tick labels, the
// axis labels and the title.
#pragma once

#include <cairo.h>

#include "plot/figure.hpp"
#include "plot/frame.hpp"
#include "plot/style.hpp"

namespace plot {

// Light grid lines at the major ticks, drawn under the data.
void draw_grid(cairo_t* cr, const Frame& frame, const Style& style);

// The frame, ticks (major labelled, minor not) on the bottom and left
// edges, the axis labels and the title, drawn over the data.
void draw_axes(cairo_t* cr, const Figure& fig, const Frame& frame, const Style& style);

}  // namespace plot
