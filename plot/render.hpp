// Drawing a Figure into the bytes of a PNG, PDF or SVG file, in memory:
// the caller writes them where it likes (through its own safe output).
#pragma once

#include <string>

#include "plot/figure.hpp"

namespace plot {

// The drawn figure's bytes in `format`.  Axes span the finite data with a
// small margin (error bars included), with ticks at 1, 2 or 5 x 10^k
// spaced so that their labels do not touch; a legend lists the labelled
// series and the notes sit in a box, each in the corner of the plot area
// where they hide the least data (when every place would hide some, the
// top of the y range is raised to make room above the data).  Series of
// many points (10^6) are reduced to what each pixel column shows before
// drawing.
//
// False with `error` set (one sentence, no file name) when there is
// nothing to draw (no series, or no point with finite x and y), when a
// series' lengths disagree, when the size is outside 100..20000, when the
// data span more than a double can hold, or when cairo fails; `bytes` is
// then left empty.
bool render(const Figure& fig, Format format, std::string& bytes, std::string& error);

}  // namespace plot
