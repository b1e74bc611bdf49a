// The fit of the spectrum: from each start of start_grid.hpp, the
// least-squares fit; the answer is the end of lowest chi^2, with its own
// verdict (a lower end at a bound is not traded for a higher one that
// converged).
#pragma once

#include <vector>

#include "fit/least_squares.hpp"
#include "ltefit/start_grid.hpp"

namespace ltefit {

// Grid points fitted from besides the model file's start.
inline constexpr std::size_t grid_points_fitted = 3;

// `evaluations` of the outcome count every model evaluation, the grid's
// included; `iterations` those of the fit kept.
fit::FitOutcome fit_spectrum(const fit::LeastSquaresProblem& problem, const std::vector<Kind>& kinds,
                        const std::vector<double>& start, bool use_grid);

}  // namespace ltefit
