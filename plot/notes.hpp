// The notes: a few lines of text (a fit's results) in a box inside the
// plot area, with the figure's markup.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "plot/geometry.hpp"
#include "plot/style.hpp"

namespace plot {

// The size of the notes' box (0 x 0 without notes).
Point notes_size(cairo_t* cr, const std::vector<std::string>& notes, const Style& style);

void draw_notes(cairo_t* cr, const std::vector<std::string>& notes, const Rect& box,
                const Style& style);

}  // namespace plot
