// The background of the legend and the notes.
#include "plot/panel.hpp"

namespace plot {

double panel_padding(const Style& style) { return 0.8 * style.pad; }

double panel_line_height(const Style& style) { return 1.45 * style.box.size; }

void draw_panel(cairo_t* cr, const Rect& box, const Style& style) {
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  // Keeps the rectangle as the path, so that the stroke outlines it. The border is centred on the
  // edge, so half its width falls outside the box.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
  cairo_set_line_width(cr, 0.8 * style.scale);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace plot
