/*
 * Proposes starting points for the solver: the given start, then the best-scoring points of a
 * coarse grid around it. Each grid point multiplies the temperatures by one common factor and the
 * columns by another, leaving other parameters at their start. With both kinds free that is 5 x 7
 * points less the start itself, so at most 34 evaluations.
 */
#include "ltefit/start_grid.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ltefit {

namespace {

// A value `factor` times `start`, kept inside the bounds.
double scaled(const fit::BoundedParameter& p, double start, double factor) {
  // Keeps points slightly off the bounds. For bounds 3 and 300, a log parameter is held between
  // 3.0003 and about 299.97, so a start of 20 times 0.1 gives 3.0003 and not 2. The max and min
  // below stop the margin from stepping outside the bounds.
  const double inside_lo = p.log ? p.min * 1.0001 : p.min + 1e-4 * (p.max - p.min);
  const double inside_hi = p.log ? p.max / 1.0001 : p.max - 1e-4 * (p.max - p.min);
  return std::clamp(start * factor, std::max(inside_lo, p.min), std::min(inside_hi, p.max));
}

}  // namespace

std::vector<std::vector<double>> grid_starts(const fit::LeastSquaresProblem& problem,
                                             const std::vector<Kind>& kinds,
                                             const std::vector<double>& start, std::size_t keep,
                                             long& evaluations) {
  std::vector<std::vector<double>> out{start};
  const bool any_t = std::find(kinds.begin(), kinds.end(), Kind::temperature) != kinds.end();
  const bool any_n = std::find(kinds.begin(), kinds.end(), Kind::column) != kinds.end();
  // With neither kind free the grid would be the start alone.
  if (!any_t && !any_n) return out;
  const std::vector<double> t_factors =
      any_t ? std::vector<double>{0.1, 0.316, 1.0, 3.16, 10.0} : std::vector<double>{1.0};
  const std::vector<double> n_factors = any_n ? std::vector<double>{1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1000.0}
                                              : std::vector<double>{1.0};
  std::vector<std::pair<double, std::vector<double>>> scored;
  for (const double ft : t_factors)
    for (const double fn : n_factors) {
      if (ft == 1.0 && fn == 1.0) continue;
      std::vector<double> x = start;
      for (std::size_t j = 0; j < x.size(); ++j) {
        if (kinds[j] == Kind::temperature) x[j] = scaled(problem.parameters[j], start[j], ft);
        if (kinds[j] == Kind::column) x[j] = scaled(problem.parameters[j], start[j], fn);
      }
      // Clamping can bring a point back onto the start, which is already in the list.
      if (x == start) continue;
      const double chi2 = fit::chi2_at(problem, x, evaluations);
      // Points without a finite chi2 are dropped, as a NaN would also break the ordering std::sort
      // relies on.
      if (std::isfinite(chi2)) scored.emplace_back(chi2, std::move(x));
    }
  std::sort(scored.begin(), scored.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < scored.size() && i < keep; ++i) out.push_back(scored[i].second);
  return out;
}

}  // namespace ltefit
