// What a figure shows: series of points with a style and a label, the
// axes' labels, a title and a few lines of notes.  The plot module knows
// nothing of what the numbers mean; a program fills a Figure and hands it
// to render() (plot/render.hpp).
//
// Text is UTF-8.  The title, the axis labels and the notes may carry
// subscripts and superscripts: "_x" or "_{xyz}" lowers, "^x" or "^{xyz}"
// raises (x one character), "\_" and "\^" are the characters themselves
// (see plot/markup.hpp).  Legend labels are drawn as written: a file's
// stem such as "ch3oh_a" stays as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/markup.hpp"

namespace plot {

enum class Format { png, pdf, svg };

// The format a file name asks for by its extension: .png, .pdf or .svg,
// in any case.  False, and `out` untouched, for any other name.
bool format_from_name(std::string_view name, Format& out);

struct Series {
  enum class Style {
    line,                   // points joined in order; a non-finite point breaks the line
    steps,                  // each point a flat step reaching halfway to its neighbours
                            // (channels of a spectrum); a non-finite point leaves a gap
    points,                 // an open circle at each point (a model's values)
    points_with_error_bars  // a filled circle and a vertical bar of +-y_error
                            // (measurements)
  };
  Style style = Style::line;
  std::vector<double> x, y;     // the same length; non-finite points are skipped
  std::vector<double> y_error;  // symmetric 1-sigma, for points_with_error_bars: empty
                                // (no bars) or one per point; a non-finite or
                                // negative one draws no bar
  std::string label;            // in the legend; empty: not listed
  int colour = -1;              // index into a fixed colour-blind-safe palette (taken
                                // modulo its size); -1: the next one not yet taken
  bool muted = false;           // drawn grey, thinner and under the others (an
                                // observed spectrum under the models)
  bool filled = false;          // the area between the line and y = 0 tinted in its
                                // colour, under every series (a sum under its parts)
};

// A short text over a point of the data (a line's name over its peak),
// drawn as written (no markup).  Labels are placed in order of weight, the
// heaviest first, each just above its point or stacked higher with a thin
// leader down to it; one that would touch a placed label, the legend, the
// notes or the data is left out, and so are the lighter ones beside it.
struct Label {
  double x = 0, y = 0;
  std::string text;
  double weight = 0;
};

struct Figure {
  std::string title, x_label, y_label;  // e.g. "E_u (K)", "ln(N_u/g_u)", "T_B (K)"
  std::vector<Series> series;           // drawn in order, muted ones first
  std::vector<std::string> notes;       // lines of text in a box inside the plot area
                                        // (e.g. "T = 27.3 ± 1.2 K")
  std::vector<Label> labels;            // texts over points of the data
  // The y range shown, when y_lo < y_hi (both finite), instead of the
  // data's: a spectrum of nothing kept at a scale that says so.
  double y_lo = 0, y_hi = 0;
  // A second scale along the top edge: the same x read in other units (a
  // spectrum's frequency over its velocity).  Its label, and the maps
  // from x to it and back, monotonic over the range shown (either way
  // round).  None when top_label is empty.
  std::string top_label;
  std::function<double(double)> to_top, from_top;
  int width_px = 1000, height_px = 600; // PNG and SVG size in pixels; PDF in points
};

}  // namespace plot
