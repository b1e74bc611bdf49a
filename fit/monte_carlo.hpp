// --mc: the fit repeated on spectra made of the fitted model plus
// Gaussian noise of the channels' sigma (seeded), each started from the
// answer; the 16th, 50th and 84th percentiles and the standard deviation
// of each parameter over the refits that converged.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fit/least_squares.hpp"

namespace fit {

struct MonteCarlo {
  int draws = 0;
  int failed = 0;  // refits that did not converge, left out
  std::vector<std::array<double, 3>> percentiles;  // per parameter: 16, 50, 84
  std::vector<double> scatter;                     // per parameter: standard deviation
  long evaluations = 0;
};

// The p-quantile of `sorted` (0 <= p <= 1), linear between neighbours.
double percentile(const std::vector<double>& sorted, double p);

MonteCarlo run_monte_carlo(const LeastSquaresProblem& problem, const FitOutcome& best, int draws,
                           std::uint64_t seed);

}  // namespace fit
