// The horizontal extent of each step of a steps series: a point's step
// reaches halfway to its neighbours (the channels of a spectrum), the
// first and last as far out as their one neighbour's half spacing.
#pragma once

#include <cmath>
#include <cstddef>

#include "plot/figure.hpp"

namespace plot {

// Calls visit(i, left, right) for each point i of `s` whose x is finite,
// in order, with the edges of its step (left < right for ascending x).
// Neighbours are the nearest points with a finite x, whatever their y (a
// gap keeps its width); a lone point gets no width.
template <class Visit>
void for_each_step(const Series& s, Visit visit) {
  std::size_t n = s.x.size() < s.y.size() ? s.x.size() : s.y.size();
  auto next_finite = [&](std::size_t from) {
    while (from < n && !std::isfinite(s.x[from])) ++from;
    return from;
  };
  bool have_previous = false;
  double previous = 0;
  for (std::size_t i = next_finite(0); i < n;) {
    std::size_t j = next_finite(i + 1);
    double x = s.x[i];
    double before = have_previous ? (x - previous) / 2 : 0;
    double after = j < n ? (s.x[j] - x) / 2 : before;
    if (!have_previous) before = after;
    visit(i, x - before, x + after);
    have_previous = true;
    previous = x;
    i = j;
  }
}

}  // namespace plot
