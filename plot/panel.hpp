// The boxes drawn over the plot area (the legend, the notes): their
// common padding, line spacing and background.
#pragma once

#include <cairo.h>

#include "plot/geometry.hpp"
#include "plot/style.hpp"

namespace plot {

// Space between a box's edge and its contents.
double panel_padding(const Style& style);

// The distance between the baselines of two lines in a box.
double panel_line_height(const Style& style);

// A white, nearly opaque box with a thin grey border: data under it show
// faintly.
void draw_panel(cairo_t* cr, const Rect& box, const Style& style);

}  // namespace plot
