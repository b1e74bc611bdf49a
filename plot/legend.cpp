// A box naming the series.
#include "plot/legend.hpp"

#include <algorithm>
#include <cstddef>

#include "plot/panel.hpp"
#include "plot/series_draw.hpp"
#include "plot/text.hpp"

namespace plot {

namespace {

// The sample of a series: a short line, a marker, or a marker on a bar,
// centred vertically on `middle`, from x0 over the swatch length.
void draw_swatch(cairo_t* cr, const LegendEntry& e, double x0, double middle,
                 const Style& style) {
  // The save keeps this swatch's colour and line width from leaking out; draw_legend sets black
  // itself before each label.
  cairo_save(cr);
  if (e.filled) {
    Colour c = e.colour < 0 ? muted_colour() : palette_colour(e.colour);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.14);
    // The tint covers 0.8 of a row, so the tints of neighbouring rows do not touch. It is filled
    // first so that the sample lies over it.
    double half = 0.4 * panel_line_height(style);
    cairo_rectangle(cr, x0, middle - half, style.swatch_length, 2 * half);
    cairo_fill(cr);
  }
  set_series_colour(cr, e.colour);
  double centre = x0 + style.swatch_length / 2;
  switch (e.kind) {
    case Series::Style::line:
    case Series::Style::steps:
      cairo_set_line_width(cr, e.colour < 0 ? style.muted_width : style.line_width);
      cairo_move_to(cr, x0, middle);
      cairo_line_to(cr, x0 + style.swatch_length, middle);
      cairo_stroke(cr);
      break;
    case Series::Style::points_with_error_bars: {
      double half = 0.45 * panel_line_height(style);
      cairo_set_line_width(cr, style.bar_width);
      draw_bar(cr, {centre, middle + half}, {centre, middle - half}, style);
      // draw_bar and draw_marker only add to the path. Stroking here empties it, so the fill below
      // covers the circle alone.
      cairo_stroke(cr);
      draw_marker(cr, {centre, middle}, style);
      cairo_fill(cr);
      break;
    }
    case Series::Style::points:
      cairo_set_line_width(cr, style.ring_width);
      draw_marker(cr, {centre, middle}, style);
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

}  // namespace

std::vector<LegendEntry> legend_entries(const Figure& fig, const std::vector<int>& colours) {
  std::vector<LegendEntry> out;
  for (std::size_t i = 0; i < fig.series.size(); ++i) {
    const Series& s = fig.series[i];
    // A skipped series still advances i, because `colours` is indexed by series, not by entry:
    // with labels "a", "" and "b", the second entry takes colours[2].
    if (s.label.empty()) continue;
    out.push_back({s.label, s.style, i < colours.size() ? colours[i] : -1, s.filled});
  }
  return out;
}

Point legend_size(cairo_t* cr, const std::vector<LegendEntry>& entries, const Style& style) {
  if (entries.empty()) return {0, 0};
  double widest = 0;
  for (const LegendEntry& e : entries) {
    widest = std::max(widest, measure_text(cr, literal(e.label), style.box).width);
  }
  double pad = panel_padding(style);
  // Padding, swatch, gap and widest label, the same terms draw_legend uses to place a row. Change
  // both together, or labels run out of the box.
  double w = 2 * pad + style.swatch_length + 0.6 * style.pad + widest;
  double h = 2 * pad + static_cast<double>(entries.size()) * panel_line_height(style);
  return {w, h};
}

void draw_legend(cairo_t* cr, const std::vector<LegendEntry>& entries, const Rect& box,
                 const Style& style) {
  if (entries.empty()) return;
  draw_panel(cr, box, style);
  double pad = panel_padding(style);
  double line = panel_line_height(style);
  double digit = digit_height(cr, style.box);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The middle of row i: with a padding of 8 and rows of 20, the first two lie 18 and 38 below
    // the box's top.
    double middle = box.y + pad + (static_cast<double>(i) + 0.5) * line;
    draw_swatch(cr, entries[i], box.x + pad, middle, style);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // y grows downwards, so a baseline half a digit's height below the middle centres the digits
    // beside the swatch.
    draw_text(cr, literal(entries[i].label), style.box,
              box.x + pad + style.swatch_length + 0.6 * style.pad, middle + digit / 2,
              Align::start);
  }
}

}  // namespace plot
