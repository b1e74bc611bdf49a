// A box of text lines over the plot area.
#include "plot/notes.hpp"

#include <algorithm>
#include <cstddef>

#include "plot/markup.hpp"
#include "plot/panel.hpp"
#include "plot/text.hpp"

namespace plot {

Point notes_size(cairo_t* cr, const std::vector<std::string>& notes, const Style& style) {
  if (notes.empty()) return {0, 0};
  double widest = 0;
  for (const std::string& note : notes) {
    // Measured from the same parsed runs that draw_notes draws, so markup that parse_markup drops
    // adds no width.
    widest = std::max(widest, measure_text(cr, parse_markup(note), style.box).width);
  }
  double pad = panel_padding(style);
  // Each note takes one row, whatever subscripts it holds; draw_notes steps down by the same line
  // height.
  return {2 * pad + widest, 2 * pad + static_cast<double>(notes.size()) * panel_line_height(style)};
}

void draw_notes(cairo_t* cr, const std::vector<std::string>& notes, const Rect& box,
                const Style& style) {
  if (notes.empty()) return;
  draw_panel(cr, box, style);
  double pad = panel_padding(style);
  double line = panel_line_height(style);
  double digit = digit_height(cr, style.box);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    double middle = box.y + pad + (static_cast<double>(i) + 0.5) * line;
    // The baseline sits half a digit's height below the row's middle, as in the legend, so that
    // both boxes space their text alike.
    draw_text(cr, parse_markup(notes[i]), style.box, box.x + pad, middle + digit / 2,
              Align::start);
  }
  cairo_restore(cr);
}

}  // namespace plot
