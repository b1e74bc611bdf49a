// "Nice" ticks on an axis: steps of 1, 2 or 5 x 10^k, and their labels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plot/range.hpp"

namespace plot {

struct Ticks {
  double step = 0;
  std::vector<double> values;       // multiples of step inside the range, ascending
  std::vector<std::string> labels;  // one per value
  std::vector<double> minor;        // unlabelled ticks between them (and beyond, inside)
};

// The smallest step of the form 1, 2 or 5 x 10^k not below `raw` (> 0).
double nice_step(double raw);

// The nice step after `step`: 1 -> 2 -> 5 -> 10.
double next_nice_step(double step);

// The ticks of `range` at `step`: every multiple of it inside the range,
// labelled with as many decimals as the step needs (none if the step is
// not positive, or would make more than a thousand).  Labels use the
// minus sign U+2212; where the largest value is 10^6 or more, or below
// 10^-3, they read "m×10^{n}" (the figure's markup for a superscript)
// with one exponent for the whole axis.
Ticks ticks_at(Range range, double step);

// The ticks of a range drawn `length` units long: the smallest nice step
// that puts ticks at least `min_spacing` apart and for which
// `labels_fit` holds (the caller measures the labels), never fewer than
// two ticks when a step gives two.  None for a span too small for a
// double to divide.
Ticks choose_ticks(Range range, double length, double min_spacing,
                   const std::function<bool(const Ticks&)>& labels_fit);

}  // namespace plot
