// The order of drawing, and the room the boxes need.
#include "plot/compose.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "plot/axes.hpp"
#include "plot/frame.hpp"
#include "plot/labels.hpp"
#include "plot/legend.hpp"
#include "plot/notes.hpp"
#include "plot/occupancy.hpp"
#include "plot/palette.hpp"
#include "plot/placement.hpp"
#include "plot/series_draw.hpp"
#include "plot/shape.hpp"
#include "plot/style.hpp"

namespace plot {

namespace {

// Places the boxes of the given sizes (0 x 0: none) on `area`, legend
// first.  A box too big for every place goes to the top left.
void place_boxes(const Rect& area, Point legend, Point notes, double inset, const Occupancy& ink,
                 bool top_only, Plan& plan) {
  std::vector<Rect> taken;
  plan.hidden = 0;
  for (auto [size, out] : {std::pair{legend, &plan.legend}, std::pair{notes, &plan.notes}}) {
    if (size.x <= 0) continue;
    Placement p = place_box(area, size.x, size.y, inset, ink, taken, top_only);
    *out = p.found ? p.box : Rect{area.x + inset, area.y + inset, size.x, size.y};
    plan.hidden += p.hidden;
    taken.push_back(*out);
  }
}

Plan make_plan(cairo_t* cr, const Figure& fig, const Style& style, Range x, Range y,
               Point legend, Point notes, bool top_only) {
  Plan plan;
  plan.frame = lay_out(cr, fig, style, x, y);
  Occupancy ink(plan.frame.area, 6 * style.scale);
  for (const Series& s : fig.series) {
    plan.shapes.push_back(shape_of(s, plan.frame, style));
    ink.mark_shape(plan.shapes.back());
  }
  plan.labels = place_labels(cr, fig.labels, plan.frame, style, ink, {});
  mark_labels(plan.labels, ink);
  place_boxes(plan.frame.area, legend, notes, style.pad, ink, top_only, plan);
  std::erase_if(plan.labels, [&](const PlacedLabel& l) {
    for (const Rect& box : {plan.legend, plan.notes}) {
      if (box.w <= 0) continue;
      if (l.box.overlaps(box) || (l.leader && l.leader_box().overlaps(box))) return true;
    }
    return false;
  });
  return plan;
}

// How far down from the top of the plot area boxes placed along the top
// reach, inset included.
double top_band(const Rect& area, Point legend, Point notes, const Style& style) {
  Plan empty;
  Occupancy nothing(area, 6 * style.scale);
  place_boxes(area, legend, notes, style.pad, nothing, true, empty);
  double reach = 0;
  if (legend.x > 0) reach = std::max(reach, empty.legend.bottom());
  if (notes.x > 0) reach = std::max(reach, empty.notes.bottom());
  return reach - area.y + style.pad;
}

}  // namespace

Plan plan_figure(cairo_t* cr, const Figure& fig, const Style& style, Range x, Range y) {
  std::vector<LegendEntry> entries = legend_entries(fig, assign_colours(fig.series));
  Point legend = legend_size(cr, entries, style);
  Point notes = notes_size(cr, fig.notes, style);
  if (!fig.labels.empty()) {
    // A row of labels above the highest data.
    double h = lay_out(cr, fig, style, x, y).area.h;
    double band = label_row_height(cr, style);
    if (band < 0.45 * h) y = {y.lo, y.lo + y.span() * h / (h - band)};
  }

  Plan plan = make_plan(cr, fig, style, x, y, legend, notes, false);
  if (plan.hidden > 0) {
    // Every place hides data: raise the top of the y range until the
    // data sit below boxes along the top, if that costs less than half
    // the height.
    const Rect& area = plan.frame.area;
    double band = top_band(area, legend, notes, style);
    if (band < 0.45 * area.h) {
      Range taller{y.lo, y.lo + y.span() * area.h / (area.h - band)};
      plan = make_plan(cr, fig, style, x, taller, legend, notes, true);
    }
  }
  return plan;
}

void compose(cairo_t* cr, const Figure& fig, Range x, Range y) {
  Style style = style_for(fig.width_px, fig.height_px);
  std::vector<int> colours = assign_colours(fig.series);
  std::vector<LegendEntry> entries = legend_entries(fig, colours);
  Plan plan = plan_figure(cr, fig, style, x, y);

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  draw_grid(cr, plan.frame, style);

  cairo_save(cr);
  const Rect& a = plan.frame.area;
  cairo_rectangle(cr, a.x, a.y, a.w, a.h);
  cairo_clip(cr);
  // Filled series first: a tint from the line down to y = 0, under all.
  const Frame& f = plan.frame;
  double base = f.py(std::clamp(0.0, f.y.lo, f.y.hi));
  for (std::size_t i = 0; i < fig.series.size(); ++i) {
    if (!fig.series[i].filled) continue;
    Colour c = colours[i] < 0 ? muted_colour() : palette_colour(colours[i]);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.14);
    for (const Polyline& line : plan.shapes[i].lines) {
      if (line.size() < 2) continue;
      cairo_move_to(cr, line.front().x, base);
      for (const Point& p : line) cairo_line_to(cr, p.x, p.y);
      cairo_line_to(cr, line.back().x, base);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  for (bool muted_pass : {true, false}) {
    for (std::size_t i = 0; i < fig.series.size(); ++i) {
      if (fig.series[i].muted != muted_pass) continue;
      draw_shape(cr, plan.shapes[i], fig.series[i].style, colours[i], style);
    }
  }
  cairo_restore(cr);

  draw_labels(cr, fig.labels, plan.labels, style);
  draw_axes(cr, fig, plan.frame, style);
  draw_legend(cr, entries, plan.legend, style);
  draw_notes(cr, fig.notes, plan.notes, style);
}

}  // namespace plot
