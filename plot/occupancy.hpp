// Which parts of the plot area hold ink: a coarse grid of cells, marked
// from the series' shapes, so that a box (legend, notes) can go where it
// hides the least.
#pragma once

#include <vector>

#include "plot/geometry.hpp"
#include "plot/shape.hpp"

namespace plot {

class Occupancy {
 public:
  // Cells of `cell` device units over `area`.
  Occupancy(const Rect& area, double cell);

  void mark_point(Point p);
  // Every cell the segment from a to b passes through.
  void mark_segment(Point a, Point b);
  void mark_shape(const Shape& shape);

  // The number of marked cells that `r` touches.
  int count(const Rect& r) const;

 private:
  long column_of(double x) const;
  long row_of(double y) const;

  Rect area_;
  double cell_;
  long columns_, rows_;
  std::vector<bool> marked_;
};

}  // namespace plot
