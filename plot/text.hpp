// Measuring and drawing a line of text, with its subscripts and
// superscripts, in the figure's sans-serif font.  Bytes that are not
// UTF-8 are drawn as U+FFFD (plot/utf8.hpp).
#pragma once

#include <cairo.h>

#include <string_view>
#include <vector>

#include "plot/markup.hpp"
#include "plot/style.hpp"

namespace plot {

// How far a line of text reaches: its advance width, and above and below
// its baseline (from the font's extents, so that all lines of one font
// line up alike whatever their letters).
struct TextBox {
  double width = 0, ascent = 0, descent = 0;
  double height() const { return ascent + descent; }
};

enum class Align { start, centre, end };

// `text` as one normal run, markup left as written (legend labels).
std::vector<TextRun> literal(std::string_view text);

TextBox measure_text(cairo_t* cr, const std::vector<TextRun>& runs, const Font& font);

// The height of a digit above the baseline in `font`: what centres a
// number on a tick.
double digit_height(cairo_t* cr, const Font& font);

// Draws `runs` with their start, centre or end at x and their baseline at
// `baseline`, in the current source colour and transformation.
void draw_text(cairo_t* cr, const std::vector<TextRun>& runs, const Font& font, double x,
               double baseline, Align align);

}  // namespace plot
