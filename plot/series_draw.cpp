// Lines, markers and error bars on the page.
#include "plot/series_draw.hpp"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace plot {

void set_series_colour(cairo_t* cr, int colour) {
  Colour c = colour < 0 ? muted_colour() : palette_colour(colour);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void draw_marker(cairo_t* cr, Point p, const Style& style) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, p.x, p.y, style.marker_radius, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

void draw_bar(cairo_t* cr, Point low, Point high, const Style& style) {
  cairo_move_to(cr, low.x, low.y);
  cairo_line_to(cr, high.x, high.y);
  // Caps only where the bar is longer than the marker hides.
  if (std::fabs(low.y - high.y) > 2 * style.marker_radius) {
    for (Point end : {low, high}) {
      cairo_move_to(cr, end.x - style.cap_half_width, end.y);
      cairo_line_to(cr, end.x + style.cap_half_width, end.y);
    }
  }
}

void draw_shape(cairo_t* cr, const Shape& shape, Series::Style kind, int colour,
                const Style& style) {
  cairo_save(cr);
  set_series_colour(cr, colour);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  bool muted = colour < 0;

  if (!shape.lines.empty()) {
    cairo_set_line_width(cr, muted ? style.muted_width : style.line_width);
    // Steps keep their corners square; lines are rounded, and a lone
    // point between gaps shows as a dot.
    if (kind == Series::Style::steps) {
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    } else {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    for (const Polyline& line : shape.lines) {
      if (line.empty()) continue;
      cairo_move_to(cr, line[0].x, line[0].y);
      if (line.size() == 1) cairo_line_to(cr, line[0].x, line[0].y);
      for (std::size_t i = 1; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
      // One stroke per piece: a path of a million segments costs cairo
      // more than many short ones.
      cairo_stroke(cr);
    }
  }

  if (!shape.bars.empty()) {
    cairo_set_line_width(cr, style.bar_width);
    for (const Shape::Bar& b : shape.bars) draw_bar(cr, b.low, b.high, style);
    cairo_stroke(cr);
  }

  // Each marker filled or stroked on its own: one path of many
  // overlapping circles costs cairo far more than many small ones.
  if (kind == Series::Style::points) {
    cairo_set_line_width(cr, style.ring_width);
    for (const Point& p : shape.markers) {
      draw_marker(cr, p, style);
      cairo_stroke(cr);
    }
  } else {
    for (const Point& p : shape.markers) {
      draw_marker(cr, p, style);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace plot
