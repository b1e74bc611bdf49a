// Labels over the data, placed without touching.
#include "plot/labels.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "plot/text.hpp"

namespace plot {

namespace {

double gap(const Style& style) { return 0.6 * style.pad; }

bool touches_any(const Rect& r, const std::vector<PlacedLabel>& placed,
                 const std::vector<Rect>& boxes) {
  for (const PlacedLabel& p : placed) {
    if (r.overlaps(p.box)) return true;
    if (p.leader && r.overlaps(p.leader_box())) return true;
  }
  for (const Rect& b : boxes) {
    if (r.overlaps(b)) return true;
  }
  return false;
}

void mark_rect(const Rect& r, Occupancy& ink, double step) {
  // The rows may stop short of the bottom edge, hence the extra segment: a height of 10 with step
  // 3 marks 0, 3, 6 and 9, then 10.
  for (double y = r.y; y <= r.bottom(); y += step) ink.mark_segment({r.x, y}, {r.right(), y});
  ink.mark_segment({r.x, r.bottom()}, {r.right(), r.bottom()});
}

}  // namespace

Rect PlacedLabel::leader_box() const {
  if (!leader) return {};
  return {anchor.x - 0.5, box.bottom(), 1.0, std::max(0.0, anchor.y - box.bottom())};
}

Font label_font(const Style& style) { return {0.85 * style.box.size, false}; }

double label_row_height(cairo_t* cr, const Style& style) {
  TextBox t = measure_text(cr, literal("Ag"), label_font(style));
  // The 0.4 pad is the room of 0.2 pad that place_labels adds above and below the text; the two
  // must change together.
  return t.height() + 0.4 * style.pad + gap(style);
}

std::vector<PlacedLabel> place_labels(cairo_t* cr, const std::vector<Label>& labels,
                                      const Frame& frame, const Style& style,
                                      const Occupancy& ink, const std::vector<Rect>& boxes) {
  // Sorting indices leaves `labels` untouched, so PlacedLabel::index still refers to the caller's
  // vector; equal weights keep their given order.
  std::vector<std::size_t> order(labels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return labels[a].weight > labels[b].weight;
  });
  const Rect& area = frame.area;
  const Font font = label_font(style);
  const double room = 0.2 * style.pad;
  std::vector<PlacedLabel> placed;
  std::vector<double> dropped;  // the x of the labels left out so far
  for (std::size_t i : order) {
    const Label& l = labels[i];
    if (!std::isfinite(l.x) || !std::isfinite(l.y) || l.text.empty()) continue;
    Point anchor{frame.px(l.x), frame.py(l.y)};
    // A label whose point is out of view is not added to `dropped`, so it does not suppress
    // lighter neighbours.
    if (anchor.x < area.x || anchor.x > area.right() || anchor.y < area.y ||
        anchor.y > area.bottom())
      continue;
    TextBox t = measure_text(cr, literal(l.text), font);
    double w = t.width + 2 * room, h = t.height() + 2 * room;
    // This also keeps the clamp below valid, since its upper bound must not fall under its lower
    // one.
    if (w > area.w) continue;
    double x = std::clamp(anchor.x - w / 2, area.x, area.right() - w);
    // Not a faint line named beside a brighter one left unnamed.
    if (std::any_of(dropped.begin(), dropped.end(),
                    [&](double d) { return d > x - w / 2 && d < x + 1.5 * w; })) {
      dropped.push_back(anchor.x);
      continue;
    }
    bool found = false;
    for (int row = 0;; ++row) {
      PlacedLabel p;
      p.index = i;
      p.anchor = anchor;
      p.leader = row > 0;
      // Each row lifts the box by its height and half a gap: with an anchor at y = 200, h = 20 and
      // a gap of 6, the tops are 174, 151, 128 and so on.
      p.box = {x, anchor.y - gap(style) - h - row * (h + 0.5 * gap(style)), w, h};
      // The loop has no other bound: climbing past the top of the area ends the search and leaves
      // the label unplaced.
      if (p.box.y < area.y) break;
      if (touches_any(p.box, placed, boxes) || ink.count(p.box) > 0) continue;
      if (p.leader && touches_any(p.leader_box(), placed, boxes)) continue;
      placed.push_back(p);
      found = true;
      break;
    }
    if (!found) dropped.push_back(anchor.x);
  }
  return placed;
}

void mark_labels(const std::vector<PlacedLabel>& placed, Occupancy& ink) {
  for (const PlacedLabel& p : placed) {
    mark_rect(p.box, ink, 3);
    if (p.leader) ink.mark_segment({p.anchor.x, p.box.bottom()}, {p.anchor.x, p.anchor.y});
  }
}

void draw_labels(cairo_t* cr, const std::vector<Label>& labels,
                 const std::vector<PlacedLabel>& placed, const Style& style) {
  // This must be the font place_labels measured with, or the text would no longer fit its box.
  const Font font = label_font(style);
  cairo_save(cr);
  for (const PlacedLabel& p : placed) {
    if (p.leader) {
      cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
      cairo_set_line_width(cr, 0.8 * style.scale);
      cairo_move_to(cr, p.anchor.x, p.box.bottom());
      // The line stops a little above the point, so it does not run into the data drawn there.
      cairo_line_to(cr, p.anchor.x, p.anchor.y - 0.3 * gap(style));
      cairo_stroke(cr);
    }
    TextBox t = measure_text(cr, literal(labels[p.index].text), font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Raising the text by its descent and the 0.2 pad of room keeps letters such as "g" inside the
    // box.
    draw_text(cr, literal(labels[p.index].text), font, p.box.x + p.box.w / 2,
              p.box.bottom() - 0.2 * style.pad - t.descent, Align::centre);
  }
  cairo_restore(cr);
}

}  // namespace plot
