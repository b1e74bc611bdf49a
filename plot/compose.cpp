// The order of drawing, and the room the boxes need.
#include "plot/compose.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "plot/axes.hpp"
#include "plot/frame.hpp"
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
  place_boxes(plan.frame.area, legend, notes, style.pad, ink, top_only, plan);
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
  for (bool muted_pass : {true, false}) {
    for (std::size_t i = 0; i < fig.series.size(); ++i) {
      if (fig.series[i].muted != muted_pass) continue;
      draw_shape(cr, plan.shapes[i], fig.series[i].style, colours[i], style);
    }
  }
  cairo_restore(cr);

  draw_axes(cr, fig, plan.frame, style);
  draw_legend(cr, entries, plan.legend, style);
  draw_notes(cr, fig.notes, plan.notes, style);
}

}  // namespace plot
