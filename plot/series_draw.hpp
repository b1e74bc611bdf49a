// Drawing a series' shape: its line, error bars and markers, in its
// colour (grey and thinner when muted).
#pragma once

#include <cairo.h>

#include "plot/figure.hpp"
#include "plot/palette.hpp"
#include "plot/shape.hpp"
#include "plot/style.hpp"

namespace plot {

// Draws `shape`, the shape of a series of style `kind`.  `colour` is a
// palette index, or -1 for the muted grey.
void draw_shape(cairo_t* cr, const Shape& shape, Series::Style kind, int colour,
                const Style& style);

// The circle of a marker at p, as a new sub-path: filled for points
// with error bars (measurements), stroked for plain points (a model's
// values, so that a measurement under one still shows).
void draw_marker(cairo_t* cr, Point p, const Style& style);

// An error bar from `low` to `high` with short caps.
void draw_bar(cairo_t* cr, Point low, Point high, const Style& style);

// Sets the source colour of palette index `colour` (-1: muted grey).
void set_series_colour(cairo_t* cr, int colour);

}  // namespace plot
