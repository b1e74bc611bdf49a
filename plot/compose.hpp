// Putting a figure together on a cairo context: the layout, where the
// legend and notes go (with room made above the data when every place
// would hide some), and the drawing in order - grid, muted series, the
// other series, axes, legend, notes.
#pragma once

#include <cairo.h>

#include <vector>

#include "plot/figure.hpp"
#include "plot/frame.hpp"
#include "plot/geometry.hpp"
#include "plot/labels.hpp"
#include "plot/range.hpp"
#include "plot/shape.hpp"
#include "plot/style.hpp"

namespace plot {

// Where everything goes.
struct Plan {
  Frame frame;                // the plot area and the ranges it finally shows
  std::vector<Shape> shapes;  // one per series
  Rect legend, notes;         // 0 x 0 when there is none
  std::vector<PlacedLabel> labels;  // the figure's labels that found a place
  int hidden = 0;             // cells of data under the boxes
};

// The plan of `fig` showing `x` and `y`: boxes in the places that hide
// the least; if every place hides some, the top of `y` is raised so that
// the data sit below boxes along the top (unless that would take half the
// height).  With labels, the top is first raised by a row of labels so
// that the highest peak's label fits; labels are placed before the boxes
// (which then avoid them), and one a box still covers is left out.
Plan plan_figure(cairo_t* cr, const Figure& fig, const Style& style, Range x, Range y);

// Draws `fig` showing the ranges `x` and `y` (finite, non-empty) on `cr`,
// a surface of fig.width_px x fig.height_px.
void compose(cairo_t* cr, const Figure& fig, Range x, Range y);

}  // namespace plot
