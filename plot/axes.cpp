// Frame, grid, ticks and the figure's labels.
#include "plot/axes.hpp"

#include <cstddef>
#include <vector>
#include <numbers>

#include "plot/text.hpp"

namespace plot {

namespace {

// Device coordinates snapped so that a line of odd width lands on whole
// pixels and stays sharp.
double crisp(double v, double width) {
  // The width is rounded to whole pixels and an odd one adds half a pixel: at v = 10.7 a width of
  // 1 gives 10.5, the middle of a pixel, and a width of 2 gives 10, a pixel edge.
  double half = static_cast<double>(static_cast<long>(width + 0.5) % 2) * 0.5;
  return static_cast<double>(static_cast<long>(v)) + half;
}

// The top scale: ticks pointing up from the frame's top edge, their
// labels above them, and its label above those.
void draw_top_scale(cairo_t* cr, const Figure& fig, const Frame& f, const Style& style) {
  const Rect& a = f.area;
  const double pad = style.pad;
  cairo_set_line_width(cr, style.frame_width);
  std::vector<double> at;
  // from_top turns a value of the top scale into one of the x axis, which px then places in
  // pixels. The positions are kept so that the labels below land on the same spots as their ticks.
  for (double v : f.top_ticks.values) at.push_back(f.px(fig.from_top(v)));
  for (double x : at) {
    cairo_move_to(cr, x, a.y);
    cairo_line_to(cr, x, a.y - style.tick_length);
  }
  cairo_set_line_width(cr, 0.8 * style.frame_width);
  for (double v : f.top_ticks.minor) {
    const double x = f.px(fig.from_top(v));
    // Minor ticks that fall beyond either side of the frame are skipped.
    if (x < a.x || x > a.right()) continue;
    cairo_move_to(cr, x, a.y);
    cairo_line_to(cr, x, a.y - style.minor_length);
  }
  cairo_stroke(cr);
  const TextBox tick_box = measure_text(cr, literal("0"), style.tick);
  // y grows downward, so going up means subtracting. The digit's descent is taken off too, which
  // leaves half a pad between the tick ends and the bottom of the labels; one "0" stands for them
  // all, so they share a baseline.
  const double baseline = a.y - style.tick_length - pad / 2 - tick_box.descent;
  for (std::size_t i = 0; i < at.size(); ++i)
    draw_text(cr, parse_markup(f.top_ticks.labels[i]), style.tick, at[i], baseline, Align::centre);
  const std::vector<TextRun> runs = parse_markup(fig.top_label);
  const TextBox box = measure_text(cr, runs, style.label);
  draw_text(cr, runs, style.label, a.x + a.w / 2,
            baseline - tick_box.ascent - pad / 2 - box.descent, Align::centre);
}

}  // namespace

// The lines are gathered into one path and stroked once. Colour and width are set between save and
// restore, so the light grey does not carry over to whatever is drawn next.
void draw_grid(cairo_t* cr, const Frame& f, const Style& style) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
  cairo_set_line_width(cr, style.grid_width);
  for (double v : f.x_ticks.values) {
    double x = crisp(f.px(v), style.grid_width);
    cairo_move_to(cr, x, f.area.y);
    cairo_line_to(cr, x, f.area.bottom());
  }
  for (double v : f.y_ticks.values) {
    double y = crisp(f.py(v), style.grid_width);
    cairo_move_to(cr, f.area.x, y);
    cairo_line_to(cr, f.area.right(), y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Draws the frame first, then ticks, tick labels, axis labels and title, working outward from the
// plot area. The tick lists and their label lists are read by the same index, so each value needs
// its label.
void draw_axes(cairo_t* cr, const Figure& fig, const Frame& f, const Style& style) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const Rect& a = f.area;

  cairo_set_line_width(cr, style.frame_width);
  cairo_rectangle(cr, a.x, a.y, a.w, a.h);
  cairo_stroke(cr);

  // Ticks point outward, toward their labels.
  for (double v : f.x_ticks.values) {
    double x = f.px(v);
    cairo_move_to(cr, x, a.bottom());
    cairo_line_to(cr, x, a.bottom() + style.tick_length);
  }
  for (double v : f.y_ticks.values) {
    double y = f.py(v);
    cairo_move_to(cr, a.x, y);
    cairo_line_to(cr, a.x - style.tick_length, y);
  }
  // Cairo applies the line width when it strokes, not when the path is built, so the major ticks
  // must be stroked before the thinner width for the minor ones is set.
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.8 * style.frame_width);
  for (double v : f.x_ticks.minor) {
    double x = f.px(v);
    cairo_move_to(cr, x, a.bottom());
    cairo_line_to(cr, x, a.bottom() + style.minor_length);
  }
  for (double v : f.y_ticks.minor) {
    double y = f.py(v);
    cairo_move_to(cr, a.x, y);
    cairo_line_to(cr, a.x - style.minor_length, y);
  }
  cairo_stroke(cr);

  const double pad = style.pad;
  TextBox tick_box = measure_text(cr, literal("0"), style.tick);
  // The top edge of the x tick labels, half a pad below the tick ends. Text is placed by its
  // baseline, so the ascent is added when drawing; the axis label further down is stacked from
  // this same edge.
  double x_label_top = a.bottom() + style.tick_length + pad / 2;
  for (std::size_t i = 0; i < f.x_ticks.values.size(); ++i) {
    draw_text(cr, parse_markup(f.x_ticks.labels[i]), style.tick, f.px(f.x_ticks.values[i]),
              x_label_top + tick_box.ascent, Align::centre);
  }
  // Tick labels of y centred on their tick: the middle of a digit's
  // height, not of the font's whole extent.
  double digit = digit_height(cr, style.tick);
  for (std::size_t i = 0; i < f.y_ticks.values.size(); ++i) {
    // The baseline goes half a digit below the tick: with digits 8 pixels high it lies 4 pixels
    // lower, so the tick points at their middle.
    draw_text(cr, parse_markup(f.y_ticks.labels[i]), style.tick, a.x - style.tick_length - pad / 2,
              f.py(f.y_ticks.values[i]) + digit / 2, Align::end);
  }

  if (!fig.x_label.empty()) {
    std::vector<TextRun> runs = parse_markup(fig.x_label);
    TextBox box = measure_text(cr, runs, style.label);
    double top = x_label_top + tick_box.height() + pad / 2;
    draw_text(cr, runs, style.label, a.x + a.w / 2, top + box.ascent, Align::centre);
  }
  // The top scale appears only when it has major ticks; its minor ticks and its label depend on
  // them.
  if (!f.top_ticks.values.empty()) draw_top_scale(cr, fig, f, style);
  if (!fig.y_label.empty()) {
    std::vector<TextRun> runs = parse_markup(fig.y_label);
    TextBox box = measure_text(cr, runs, style.label);
    cairo_save(cr);
    // The origin is moved before the turn, so the text rotates about its own anchor. After a
    // quarter turn to the left it reads upward and its ascent points toward the left edge, so pad
    // + ascent leaves exactly one pad free there.
    cairo_translate(cr, pad + box.ascent, a.y + a.h / 2);
    cairo_rotate(cr, -std::numbers::pi / 2);
    draw_text(cr, runs, style.label, 0, 0, Align::centre);
    cairo_restore(cr);
  }
  if (!fig.title.empty()) {
    std::vector<TextRun> runs = parse_markup(fig.title);
    TextBox box = measure_text(cr, runs, style.title);
    // The title hangs from the top of the image, not from the frame, so its height does not follow
    // the plot area; only its centre does.
    draw_text(cr, runs, style.title, a.x + a.w / 2, pad + box.ascent, Align::centre);
  }
  cairo_restore(cr);
}

}  // namespace plot
