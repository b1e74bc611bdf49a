// Where the plot area sits in the figure, the ranges it shows, its ticks,
// and the map from data to device units.
#pragma once

#include <cairo.h>

#include "plot/figure.hpp"
#include "plot/geometry.hpp"
#include "plot/range.hpp"
#include "plot/style.hpp"
#include "plot/ticks.hpp"

namespace plot {

struct Frame {
  Rect area;     // the plot area, device units
  Range x, y;    // what it shows
  Ticks x_ticks, y_ticks;
  Ticks top_ticks;  // in the units of the figure's top scale, when it has one

  double px(double v) const { return area.x + (v - x.lo) / x.span() * area.w; }
  double py(double v) const { return area.bottom() - (v - y.lo) / y.span() * area.h; }
};

// Lays out a figure of fig.width_px x fig.height_px showing `x` and `y`:
// room for the title above, for the tick labels and axis labels below
// and to the left, and ticks whose labels do not touch (measured with
// `cr`'s fonts).
Frame lay_out(cairo_t* cr, const Figure& fig, const Style& style, Range x, Range y);

}  // namespace plot
