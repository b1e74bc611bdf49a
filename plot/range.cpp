// The span of the data and the axis range around it.
#include "plot/range.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plot/steps.hpp"

namespace plot {

namespace {

void widen(Range& r, bool& any, double v) {
  if (!any) {
    // The first value replaces the default 0 to 0; otherwise data from 5 to 8 would give 0 to 8.
    r = {v, v};
    any = true;
  } else {
    r.lo = std::min(r.lo, v);
    r.hi = std::max(r.hi, v);
  }
}

}  // namespace

Extent data_extent(const std::vector<Series>& series) {
  Extent e;
  bool any_y = false;
  for (const Series& s : series) {
    std::size_t n = std::min(s.x.size(), s.y.size());
    bool bars = s.style == Series::Style::points_with_error_bars && s.y_error.size() == n;
    // Shared by both kinds of series: steps pass their two edges, points the same x twice. A y
    // that is not finite adds nothing, not even its x.
    auto take = [&](std::size_t i, double left, double right) {
      if (!std::isfinite(s.y[i])) return;
      widen(e.x, e.any, left);
      widen(e.x, e.any, right);
      widen(e.y, any_y, s.y[i]);
      if (bars && std::isfinite(s.y_error[i]) && s.y_error[i] >= 0) {
        double lo = s.y[i] - s.y_error[i], hi = s.y[i] + s.y_error[i];
        if (std::isfinite(lo)) widen(e.y, any_y, lo);
        if (std::isfinite(hi)) widen(e.y, any_y, hi);
      }
    };
    if (s.style == Series::Style::steps) {
      for_each_step(s, take);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        if (std::isfinite(s.x[i])) take(i, s.x[i], s.x[i]);
      }
    }
  }
  return e;
}

Range padded(Range data, double margin) {
  // Halved before adding, so that two huge ends do not overflow in the sum.
  double centre = data.lo / 2 + data.hi / 2;
  double span = data.span();
  if (span == 0) {
    // The margin is not used here: a constant 200 gives 190 to 210.
    double half = centre == 0 ? 1 : 0.05 * std::fabs(centre);
    return {centre - half, centre + half};
  }
  double least = 1e-9 * std::fabs(centre);
  if (span < least) return {centre - least / 2, centre + least / 2};
  // For example, 0 to 100 with a margin of 0.06 becomes -6 to 106.
  return {data.lo - margin * span, data.hi + margin * span};
}

}  // namespace plot
