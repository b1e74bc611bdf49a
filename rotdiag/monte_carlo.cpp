/*
 * Repeats the fit on redrawn intensities and reduces the temperatures and columns that come out to
 * three percentiles each. The redraws are fitted by the method of the given fit, and one that
 * cannot be fitted is counted and adds no value.
 */
#include "rotdiag/monte_carlo.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "rotdiag/diagram_fit.hpp"
#include "rotdiag/lte_fit.hpp"

namespace rotdiag {

double percentile(const std::vector<double>& sorted, double p) {
  // With five values and p = 0.16, h = 0.64 and lo = 0: the result lies 0.64 of the way from the
  // first value to the second.
  if (sorted.empty()) return not_known;
  const double h = p * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(h));
  if (lo + 1 >= sorted.size()) return sorted.back();
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
}

MonteCarlo run_monte_carlo(const Problem& problem, const Fit& best, int draws,
                           std::uint64_t seed) {
  MonteCarlo mc;
  mc.draws = draws;
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  Problem redraw = problem;
  std::vector<double> t, n;
  t.reserve(static_cast<std::size_t>(draws));
  n.reserve(static_cast<std::size_t>(draws));
  const bool lte = best.method == Method::lte;
  for (int d = 0; d < draws; ++d) {
    bool left_out = false;
    for (std::size_t i = 0; i < problem.lines.size(); ++i) {
      const Measurement& m = problem.lines[i];
      // Drawn before the skip, so a line left out still uses up its number and the other lines
      // keep theirs for a given seed.
      const double z = normal(engine);
      // A line the diagram left out stays out.
      if (!lte && !best.lines[i].used) continue;
      redraw.lines[i].w_kkms = m.w_kkms + m.sigma_kkms * z;
      if (!lte && !(redraw.lines[i].w_kkms > 0.0)) left_out = true;
    }
    if (left_out) {
      ++mc.left_out;
      continue;
    }
    const Fit f = lte ? fit_lte(redraw, best) : fit_diagram(redraw, best.method);
    if (f.status != FitStatus::done) {
      ++mc.failed;
      continue;
    }
    t.push_back(f.t_k);
    n.push_back(std::exp(f.ln_n));
  }
  // Sorted apart, so the median T and the median N may come from different redraws.
  std::sort(t.begin(), t.end());
  std::sort(n.begin(), n.end());
  const double ps[] = {0.16, 0.5, 0.84};
  for (std::size_t k = 0; k < 3; ++k) {
    mc.t_k[k] = percentile(t, ps[k]);
    mc.n_cm2[k] = percentile(n, ps[k]);
  }
  return mc;
}

}  // namespace rotdiag
