// The plot area: margins made to fit the labels, ticks made to fit the
// margins.
#include "plot/frame.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plot/text.hpp"

namespace plot {

namespace {

double widest_label(cairo_t* cr, const Ticks& t, const Font& font) {
  double w = 0;
  for (const std::string& label : t.labels) {
    w = std::max(w, measure_text(cr, parse_markup(label), font).width);
  }
  return w;
}

// The ticks of the top scale: nice steps in its own units, each at the
// place its value maps to, their labels apart as those of x are.
Ticks top_scale_ticks(cairo_t* cr, const Figure& fig, const Style& style, const Frame& f) {
  const double a = fig.to_top(f.x.lo);
  const double b = fig.to_top(f.x.hi);
  const Range r{std::min(a, b), std::max(a, b)};
  if (!(r.span() > 0.0)) return {};
  const double gap = 1.2 * style.tick.size;
  return choose_ticks(r, f.area.w, 6 * style.tick.size, [&](const Ticks& t) {
    for (std::size_t i = 1; i < t.labels.size(); ++i) {
      const double w0 = measure_text(cr, parse_markup(t.labels[i - 1]), style.tick).width;
      const double w1 = measure_text(cr, parse_markup(t.labels[i]), style.tick).width;
      const double apart = std::fabs(f.px(fig.from_top(t.values[i])) -
                                     f.px(fig.from_top(t.values[i - 1])));
      if (!(apart >= (w0 + w1) / 2 + gap)) return false;
    }
    return true;
  });
}

}  // namespace

Frame lay_out(cairo_t* cr, const Figure& fig, const Style& style, Range x, Range y) {
  Frame f;
  f.x = x;
  f.y = y;
  const double width = fig.width_px, height = fig.height_px;
  const double pad = style.pad;
  TextBox tick_box = measure_text(cr, literal("0"), style.tick);

  auto height_of = [&](const std::string& text, const Font& font) {
    return measure_text(cr, parse_markup(text), font).height();
  };
  double top = 2 * pad;
  if (!fig.title.empty()) top += height_of(fig.title, style.title);
  const bool top_scale = !fig.top_label.empty() && fig.to_top && fig.from_top;
  if (top_scale)
    top += style.tick_length + pad / 2 + tick_box.height() + height_of(fig.top_label, style.label) +
           pad / 2;
  double bottom = style.tick_length + pad / 2 + tick_box.height() + pad;
  if (!fig.x_label.empty()) bottom += height_of(fig.x_label, style.label) + pad / 2;

  // The height is known: the y ticks first, so that their labels' width
  // sets the left margin.
  double area_h = std::max(height - top - bottom, 10.0);
  f.y_ticks = choose_ticks(y, area_h, 3.2 * style.tick.size, [&](const Ticks& t) {
    // Labels stacked one above another need their height and a little.
    return t.values.size() < 2 || area_h * t.step / y.span() >= 1.6 * tick_box.height();
  });
  double left = pad + widest_label(cr, f.y_ticks, style.tick) + pad / 2 + style.tick_length;
  if (!fig.y_label.empty()) left += height_of(fig.y_label, style.label) + pad / 2;

  // Room on the right for half of the last x tick label, found by trying.
  double right = 2 * pad;
  for (int pass = 0; pass < 2; ++pass) {
    double area_w = std::max(width - left - right, 10.0);
    const double gap = 1.2 * style.tick.size;
    f.x_ticks = choose_ticks(x, area_w, 6 * style.tick.size, [&](const Ticks& t) {
      for (std::size_t i = 1; i < t.labels.size(); ++i) {
        double w0 = measure_text(cr, parse_markup(t.labels[i - 1]), style.tick).width;
        double w1 = measure_text(cr, parse_markup(t.labels[i]), style.tick).width;
        if (area_w * t.step / x.span() < (w0 + w1) / 2 + gap) return false;
      }
      return true;
    });
    if (f.x_ticks.values.empty()) break;
    double last = f.x_ticks.values.back();
    double last_w = measure_text(cr, parse_markup(f.x_ticks.labels.back()), style.tick).width;
    double beyond = last_w / 2 - (x.hi - last) / x.span() * area_w;
    if (beyond + pad <= right) break;
    right = beyond + pad;
  }
  f.area = {left, top, std::max(width - left - right, 10.0), area_h};
  if (top_scale) f.top_ticks = top_scale_ticks(cr, fig, style, f);
  return f;
}

}  // namespace plot
