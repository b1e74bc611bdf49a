// Reducing a long polyline to what a raster of pixel columns shows.  Of
// the vertices that fall into one column in a row, only the first, the
// lowest, the highest and the last are kept (in their order): the line
// drawn through those covers the same pixels, so 10^6 points cost no more
// to draw than a few per column.
#pragma once

#include <cmath>
#include <vector>

#include "plot/geometry.hpp"

namespace plot {

class ColumnReducer {
 public:
  // Vertices are in device units; a column is `column_width` of them wide.
  explicit ColumnReducer(double column_width = 1) : width_(column_width) {}

  // The next vertex of the current piece.
  void add(Point p);
  // Ends the current piece: the next vertex starts a new one.
  void break_line();
  // The pieces made so far (the current one ended); the reducer is then
  // empty.
  std::vector<Polyline> take();

 private:
  void flush();

  double width_;
  std::vector<Polyline> pieces_;
  bool open_ = false;      // a piece is being built
  bool pending_ = false;   // a column's vertices wait to be flushed
  double column_ = 0;
  Point first_, low_, high_, last_;
  long low_at_ = 0, high_at_ = 0, count_ = 0;
};

}  // namespace plot
