// Figures drawn one above the other on one page, sharing the x range
// (a spectrum over its residuals): each panel is its own Figure, of the
// page's width (the first panel's) and its own height; the page is as
// tall as the panels together.
#pragma once

#include <string>
#include <vector>

#include "plot/figure.hpp"

namespace plot {

// As render() (render.hpp) for each panel, into one file; the x range
// spans the data of every panel.  False with `error` as render() says.
bool render_stacked(const std::vector<Figure>& panels, Format format, std::string& bytes,
                    std::string& error);

}  // namespace plot
