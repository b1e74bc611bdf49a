// Everything the outputs show of one run: the problem, the fit, the
// Monte-Carlo redraws when asked for, and the sentences that go with them.
#pragma once

#include <string>
#include <vector>

#include "rotdiag/fit_result.hpp"
#include "rotdiag/monte_carlo.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

struct Report {
  const Problem* problem = nullptr;
  const Fit* fit = nullptr;
  const MonteCarlo* monte_carlo = nullptr;  // null without --mc
  std::string molecule;                     // the model's name, for titles

  double n_cm2() const;        // N
  double n_sigma_cm2() const;  // N sqrt(var ln N)
  double t_sigma_k() const;    // sqrt(var T)
};

// What the uncertainties are, how the method went and what it leaves
// aside: one sentence each.
std::vector<std::string> fit_notes(const Report& report);

// The Monte-Carlo line: "10000 redraws (...): T = a / b / c K, N = ...
// (16th / 50th / 84th percentiles)".
std::string monte_carlo_note(const MonteCarlo& mc);

// The first line of the text output:
// "T = 27.3 ± 1.2 K, N = (4.1 ± 0.3) × 10¹⁵ cm⁻², χ²_red = 0.8 (5 lines, method diagram)".
std::string answer_line(const Report& report);

}  // namespace rotdiag
