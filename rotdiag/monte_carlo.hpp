// The uncertainty of T and N by redrawing the measured W: each redraw
// takes every W from a normal distribution about its measured value with
// its sigma_W, and is fitted by the same method.
#pragma once

#include <array>
#include <cstdint>

#include "rotdiag/fit_result.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

struct MonteCarlo {
  int draws = 0;     // redraws made
  int left_out = 0;  // diagram, opacity: redraws in which a line of the fit got W <= 0
  int failed = 0;    // redraws whose fit did not end with an answer
  // The 16th, 50th and 84th percentiles of the redraws fitted (NaN when
  // none was).
  std::array<double, 3> t_k{not_known, not_known, not_known};
  std::array<double, 3> n_cm2{not_known, not_known, not_known};

  int fitted() const { return draws - left_out - failed; }
};

// `draws` redraws of `problem` (which must carry sigma_W), fitted as
// `best` was (`lte` starting from `best`).  The same seed gives the same
// redraws.
MonteCarlo run_monte_carlo(const Problem& problem, const Fit& best, int draws,
                           std::uint64_t seed);

// The percentile `p` (0..1) of sorted values, interpolated linearly
// between neighbours.
double percentile(const std::vector<double>& sorted, double p);

}  // namespace rotdiag
