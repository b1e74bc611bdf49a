// A series turned into device-unit lines, markers and bars.
#include "plot/shape.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "plot/column_reducer.hpp"
#include "plot/steps.hpp"

namespace plot {

namespace {

bool finite_point(const Series& s, std::size_t i) {
  return std::isfinite(s.x[i]) && std::isfinite(s.y[i]);
}

void line_shape(const Series& s, const Frame& f, Shape& out) {
  ColumnReducer reducer;
  std::size_t n = std::min(s.x.size(), s.y.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!finite_point(s, i)) {
      reducer.break_line();
      continue;
    }
    reducer.add({f.px(s.x[i]), f.py(s.y[i])});
  }
  out.lines = reducer.take();
}

void steps_shape(const Series& s, const Frame& f, double least, Shape& out) {
  ColumnReducer reducer;
  std::size_t last = 0;
  bool any = false;
  for_each_step(s, [&](std::size_t i, double left, double right) {
    // A missing point, or one whose x is missing, leaves a gap.
    if (any && i != last + 1) reducer.break_line();
    if (!std::isfinite(s.y[i])) {
      reducer.break_line();
      return;
    }
    any = true;
    last = i;
    double y = f.py(s.y[i]);
    double a = f.px(left), b = f.px(right);
    // A lone point's step would have no width: it gets a little.
    if (a == b) {
      a -= least;
      b += least;
    }
    reducer.add({a, y});
    reducer.add({b, y});
  });
  out.lines = reducer.take();
}

void point_shape(const Series& s, const Frame& f, bool bars, double cell, Shape& out) {
  std::size_t n = std::min(s.x.size(), s.y.size());
  bool have_errors = bars && s.y_error.size() == n;
  // One marker per cell of the plot area: a million points draw no more
  // markers than the cells they fall in, and a marker left out is
  // covered by one at most a cell away.
  auto columns = static_cast<std::size_t>(std::ceil(f.area.w / cell)) + 1;
  auto rows = static_cast<std::size_t>(std::ceil(f.area.h / cell)) + 1;
  std::vector<bool> taken(columns * rows, false);
  auto cell_of = [&](double v, double origin, std::size_t count) {
    double c = std::floor((v - origin) / cell);
    return static_cast<std::size_t>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (!finite_point(s, i)) continue;
    Point p{f.px(s.x[i]), f.py(s.y[i])};
    if (have_errors && std::isfinite(s.y_error[i]) && s.y_error[i] > 0) {
      double lo = s.y[i] - s.y_error[i], hi = s.y[i] + s.y_error[i];
      if (std::isfinite(lo) && std::isfinite(hi)) {
        out.bars.push_back({{p.x, f.py(lo)}, {p.x, f.py(hi)}});
      }
    }
    std::size_t k = cell_of(p.y, f.area.y, rows) * columns + cell_of(p.x, f.area.x, columns);
    if (!taken[k]) {
      taken[k] = true;
      out.markers.push_back(p);
    }
  }
}

}  // namespace

Shape shape_of(const Series& s, const Frame& frame, const Style& style) {
  Shape out;
  const double marker_cell = style.marker_radius / 2;
  switch (s.style) {
    case Series::Style::line: line_shape(s, frame, out); break;
    case Series::Style::steps: steps_shape(s, frame, style.marker_radius, out); break;
    case Series::Style::points: point_shape(s, frame, false, marker_cell, out); break;
    case Series::Style::points_with_error_bars:
      point_shape(s, frame, true, marker_cell, out);
      break;
  }
  return out;
}

}  // namespace plot
