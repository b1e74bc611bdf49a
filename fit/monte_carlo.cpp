/*
 * Estimates parameter uncertainties by refitting synthetic data. One model evaluation at the best
 * fit gives the noise-free curve; each draw perturbs it, refits, and adds converged values to one
 * column per parameter. The columns are sorted after the loop because percentile interpolates by
 * rank.
 */
#include "fit/monte_carlo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace fit {

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return std::numeric_limits<double>::quiet_NaN();
  // Five values at p = 0.16 give h = 0.64: 64% of the way from the first to the second.
  const double h = p * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(h));
  // At p = 1 the rank is the last index, with no right neighbour to read.
  if (lo + 1 >= sorted.size()) return sorted.back();
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
}

MonteCarlo run_monte_carlo(const LeastSquaresProblem& problem, const FitOutcome& best, int draws,
                           std::uint64_t seed) {
  const std::size_t n = problem.parameters.size();
  MonteCarlo mc;
  mc.draws = draws;
  std::vector<double> model;
  ++mc.evaluations;
  problem.model(best.values, model);
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  LeastSquaresProblem redraw = problem;
  std::vector<std::vector<double>> values(n);
  for (int d = 0; d < draws; ++d) {
    // Noise is added to the fixed model, not the previous draw, so it never accumulates.
    for (std::size_t i = 0; i < model.size(); ++i)
      redraw.data[i] = model[i] + problem.sigma[i] * normal(engine);
    const FitOutcome f = fit_least_squares(redraw, best.values);
    mc.evaluations += f.evaluations;
    if (!f.converged) {
      ++mc.failed;
      continue;
    }
    for (std::size_t j = 0; j < n; ++j) values[j].push_back(f.values[j]);
  }
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<double>& v = values[j];
    std::sort(v.begin(), v.end());
    mc.percentiles.push_back({percentile(v, 0.16), percentile(v, 0.5), percentile(v, 0.84)});
    double mean = 0, sq = 0;
    for (const double x : v) mean += x;
    // Avoids 0/0 when no refit converged; percentiles and scatter are then NaN.
    mean /= static_cast<double>(std::max<std::size_t>(1, v.size()));
    for (const double x : v) sq += (x - mean) * (x - mean);
    mc.scatter.push_back(v.size() > 1 ? std::sqrt(sq / static_cast<double>(v.size() - 1))
                                      : std::numeric_limits<double>::quiet_NaN());
  }
  return mc;
}

}  // namespace fit
