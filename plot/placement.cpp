// Choosing the least harmful place for a box over the data.
#include "plot/placement.hpp"

namespace plot {

Placement place_box(const Rect& area, double w, double h, double inset, const Occupancy& ink,
                    const std::vector<Rect>& taken, bool top_only) {
  // These are positions of the box's top left corner, so its size is already taken off: an area
  // from 0 to 500 with an inset of 10 and a width of 100 gives left 10 and right 390.
  const double left = area.x + inset, right = area.right() - inset - w;
  const double top = area.y + inset, bottom = area.bottom() - inset - h;
  const double centre = area.x + (area.w - w) / 2;
  std::vector<Point> candidates{{right, top}, {left, top}};
  if (!top_only) candidates.insert(candidates.end(), {{right, bottom}, {left, bottom}});
  candidates.push_back({centre, top});
  if (!top_only) candidates.push_back({centre, bottom});
  for (const Rect& t : taken) {
    bool on_top_row = t.y <= top + 0.5;
    candidates.push_back({t.right() - w, t.bottom() + inset});
    candidates.push_back({t.x, t.bottom() + inset});
    // With top_only, a place above a taken box is tried only if that box is not itself in the top
    // row.
    if (!top_only || !on_top_row) {
      candidates.push_back({t.right() - w, t.y - inset - h});
      candidates.push_back({t.x, t.y - inset - h});
    }
  }

  Placement best;
  for (const Point& c : candidates) {
    Rect r{c.x, c.y, w, h};
    // The half unit of slack absorbs rounding. A box too big for the area fails here for each
    // candidate, and found stays false.
    if (r.x < left - 0.5 || r.right() > area.right() - inset + 0.5 || r.y < top - 0.5 ||
        r.bottom() > area.bottom() - inset + 0.5) {
      continue;
    }
    bool clash = false;
    for (const Rect& t : taken) clash = clash || r.overlaps(t);
    if (clash) continue;
    // Data just outside the box count too: a line running along its
    // edge looks hidden as well.
    const double clear = inset / 2;
    int hidden = ink.count({r.x - clear, r.y - clear, r.w + 2 * clear, r.h + 2 * clear});
    // Strictly fewer, so on a tie the earlier candidate wins: the order of the list is the order
    // of preference.
    if (!best.found || hidden < best.hidden) best = {r, hidden, true};
  }
  return best;
}

}  // namespace plot
