// Points, polylines and rectangles in device units (pixels for PNG,
// points for PDF and SVG), y growing downward as in cairo.
#pragma once

#include <vector>

namespace plot {

struct Point {
  double x = 0, y = 0;
};

using Polyline = std::vector<Point>;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool overlaps(const Rect& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
};

}  // namespace plot
