// The legend: one line per labelled series, a sample of its line or
// marker in its colour, then its label as written.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "plot/figure.hpp"
#include "plot/geometry.hpp"
#include "plot/style.hpp"

namespace plot {

struct LegendEntry {
  std::string label;
  Series::Style kind = Series::Style::line;
  int colour = -1;  // palette index; -1 the muted grey
  bool filled = false;  // its line over a tinted square
};

// The labelled series of `fig` in order, with the colours assign_colours
// gave them.
std::vector<LegendEntry> legend_entries(const Figure& fig, const std::vector<int>& colours);

// The size of the legend's box (0 x 0 without entries).
Point legend_size(cairo_t* cr, const std::vector<LegendEntry>& entries, const Style& style);

void draw_legend(cairo_t* cr, const std::vector<LegendEntry>& entries, const Rect& box,
                 const Style& style);

}  // namespace plot
