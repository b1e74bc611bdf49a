// The span of an axis, and the span the data of a figure cover.
#pragma once

#include <vector>

#include "plot/figure.hpp"

namespace plot {

struct Range {
  double lo = 0, hi = 0;
  double span() const { return hi - lo; }
};

struct Extent {
  bool any = false;  // false: no point with finite x and y
  Range x, y;
};

// The finite data of `series`: x over the points whose x and y are both
// finite (for steps, the channel edges), y over the same points widened by
// their finite, non-negative error bars.
Extent data_extent(const std::vector<Series>& series);

// An axis' range around `data`: widened by `margin` (a fraction of the
// span) at each end.  A constant (lo == hi) gets +-5 % of its value, or
// +-1 around 0; a span below 1e-9 of the value is widened to that, so
// that tick labels stay short.  May be non-finite if the data reach the
// end of the doubles; the caller checks.
Range padded(Range data, double margin);

}  // namespace plot
