// Where the solver starts: the model file's starts, and the best points
// of a coarse grid of excitation temperatures and column densities about
// them, so that the first local minimum found is not taken for the
// answer.  The free T_ex move together over 5 values from start/10 to
// start x 10 (within their bounds), the free N together over 7 from
// start/1000 to start x 1000; each point costs one model evaluation.
#pragma once

#include <cstddef>
#include <vector>

#include "fit/least_squares.hpp"

namespace ltefit {

// What a parameter is, for the grid.
enum class Kind { column, temperature, other };

// The starts to fit from: `start` first, then the `keep` grid points of
// lowest chi^2 (those that differ from `start`).  `evaluations` counts
// the model evaluations made.
std::vector<std::vector<double>> grid_starts(const fit::LeastSquaresProblem& problem,
                                             const std::vector<Kind>& kinds,
                                             const std::vector<double>& start, std::size_t keep,
                                             long& evaluations);

}  // namespace ltefit
