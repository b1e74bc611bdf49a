// A grid of cells marked where the series draw.
#include "plot/occupancy.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plot {

// Rounding up gives a partly covered strip its own cells: a width of 105 with cells of 10 makes 11
// columns. At least one row and column keep the clamps below valid. marked_ is sized from columns_
// and rows_, so it must stay declared after them.
Occupancy::Occupancy(const Rect& area, double cell)
    : area_(area),
      cell_(cell),
      columns_(std::max(1L, static_cast<long>(std::ceil(area.w / cell)))),
      rows_(std::max(1L, static_cast<long>(std::ceil(area.h / cell)))),
      marked_(static_cast<std::size_t>(columns_ * rows_), false) {}

long Occupancy::column_of(double x) const {
  double c = std::floor((x - area_.x) / cell_);
  // Clamped while still a double, since converting an out-of-range value to long is undefined.
  // Positions outside the area fall into the edge cells.
  return static_cast<long>(std::clamp(c, 0.0, static_cast<double>(columns_ - 1)));
}

long Occupancy::row_of(double y) const {
  double r = std::floor((y - area_.y) / cell_);
  return static_cast<long>(std::clamp(r, 0.0, static_cast<double>(rows_ - 1)));
}

void Occupancy::mark_point(Point p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  marked_[static_cast<std::size_t>(row_of(p.y) * columns_ + column_of(p.x))] = true;
}

void Occupancy::mark_segment(Point a, Point b) {
  double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!std::isfinite(length)) return;
  // Samples closer than a cell: none is skipped.
  double steps = std::min(std::ceil(2 * length / cell_), 1e6);
  // Samples lie at most half a cell apart until the cap on steps: a length of 25 with cells of 10
  // gives 5 steps and 6 samples, both ends included. A zero length marks one point.
  for (double k = 0; k <= steps; ++k) {
    double t = steps == 0 ? 0 : k / steps;
    mark_point({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
  }
}

void Occupancy::mark_shape(const Shape& shape) {
  for (const Polyline& line : shape.lines) {
    if (line.size() == 1) mark_point(line[0]);
    for (std::size_t i = 1; i < line.size(); ++i) mark_segment(line[i - 1], line[i]);
  }
  for (const Point& p : shape.markers) mark_point(p);
  for (const Shape::Bar& b : shape.bars) mark_segment(b.low, b.high);
}

int Occupancy::count(const Rect& r) const {
  // Both end cells count: with cells of 10, a box from 5 to 15 touches columns 0 and 1.
  long c0 = column_of(r.x), c1 = column_of(r.right());
  long r0 = row_of(r.y), r1 = row_of(r.bottom());
  int n = 0;
  for (long row = r0; row <= r1; ++row) {
    for (long col = c0; col <= c1; ++col) {
      if (marked_[static_cast<std::size_t>(row * columns_ + col)]) ++n;
    }
  }
  return n;
}

}  // namespace plot
