// The labels over the data (a spectrum's lines named over their peaks):
// where each goes so that none touches another, a box or the data, and
// their drawing.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <vector>

#include "plot/figure.hpp"
#include "plot/frame.hpp"
#include "plot/geometry.hpp"
#include "plot/occupancy.hpp"
#include "plot/style.hpp"

namespace plot {

struct PlacedLabel {
  std::size_t index = 0;  // into Figure::labels
  Rect box;               // the text with a little room around it
  Point anchor;           // the labelled point
  bool leader = false;    // stacked above its place: a thin line down to the anchor
  Rect leader_box() const;  // where the leader runs (nothing when there is none)
};

// The font of the labels: a little smaller than the legend's.
Font label_font(const Style& style);

// The height of one row of labels, with the gap between a label and its
// point: the room a label needs above the highest data.
double label_row_height(cairo_t* cr, const Style& style);

// Places `labels` on `frame`, heaviest first: each centred over its
// point (kept inside the plot area), just above it, else stacked a row
// higher at a time up to the top of the area; a place is taken only when
// the label's box and leader touch no placed label, no box of `boxes`,
// and no ink of `ink`.  A label with no such place, or whose point is not
// shown, is left out, and so is every lighter one whose point lies within
// half its own width of the place it would take (a faint line is not named
// beside a brighter one left unnamed).
std::vector<PlacedLabel> place_labels(cairo_t* cr, const std::vector<Label>& labels,
                                      const Frame& frame, const Style& style,
                                      const Occupancy& ink, const std::vector<Rect>& boxes);

// Marks the boxes and leaders of `placed` on `ink`.
void mark_labels(const std::vector<PlacedLabel>& placed, Occupancy& ink);

void draw_labels(cairo_t* cr, const std::vector<Label>& labels,
                 const std::vector<PlacedLabel>& placed, const Style& style);

}  // namespace plot
