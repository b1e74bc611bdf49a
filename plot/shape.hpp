// What a series puts on the page, in device units: the pieces of its
// line, its markers and its error bars, already reduced to what the
// pixels can show.  Computed before anything is drawn, so that the
// legend can be placed where the data are not.
#pragma once

#include <vector>

#include "plot/figure.hpp"
#include "plot/frame.hpp"
#include "plot/geometry.hpp"
#include "plot/style.hpp"

namespace plot {

struct Shape {
  struct Bar {
    Point low, high;  // the ends of an error bar
  };
  std::vector<Polyline> lines;
  std::vector<Point> markers;
  std::vector<Bar> bars;
};

// The shape of `s` on `frame`.  Points with a non-finite x or y are left
// out (a line breaks there, a steps series leaves a gap); of markers
// falling into the same square of half a marker's radius only the first
// is kept; a lone step is a marker's width wide.
Shape shape_of(const Series& s, const Frame& frame, const Style& style);

}  // namespace plot
