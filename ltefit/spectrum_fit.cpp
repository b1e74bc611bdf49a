/*
 * Runs the least-squares solver from each start in turn and keeps the outcome of lowest chi2. The
 * grid and the solver runs draw on one budget of model evaluations, so `evaluations` is carried
 * through all of them.
 */
#include "ltefit/spectrum_fit.hpp"

#include <string>

namespace ltefit {

fit::FitOutcome fit_spectrum(const fit::LeastSquaresProblem& problem, const std::vector<Kind>& kinds,
                        const std::vector<double>& start, bool use_grid) {
  long evaluations = 0;
  const std::vector<std::vector<double>> starts =
      use_grid ? grid_starts(problem, kinds, start, grid_points_fitted, evaluations)
               : std::vector<std::vector<double>>{start};
  fit::FitOutcome best;
  bool have = false;
  for (const std::vector<double>& s : starts) {
    fit::LeastSquaresProblem budgeted = problem;
    // With 4000 allowed and 34 spent on the grid, the first start gets 3966. The floor of 1 still
    // lets a start run when the grid has used up everything.
    budgeted.max_evaluations = std::max(1L, problem.max_evaluations - evaluations);
    fit::FitOutcome f = fit::fit_least_squares(budgeted, s);
    evaluations += f.evaluations;
    // A tie keeps the earlier start.
    if (!have || f.chi2 < best.chi2) {
      best = std::move(f);
      have = true;
    }
    if (evaluations >= problem.max_evaluations) break;
  }
  best.evaluations = evaluations;
  // The budget is the whole fit's, not what the last start had left.
  if (!best.converged && best.why.find("evaluations of the model without settling") != std::string::npos)
    best.why = "the least-squares solver spent its " + std::to_string(problem.max_evaluations) +
               " evaluations of the model without settling";
  return best;
}

}  // namespace ltefit
