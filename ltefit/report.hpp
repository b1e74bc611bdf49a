// What a fit gives, for the outputs: the fit and how it was made.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fit/least_squares.hpp"
#include "fit/monte_carlo.hpp"
#include "ltefit/free_parameters.hpp"
#include "ltefit/windows.hpp"

namespace ltefit {

struct Report {
  std::string model_path, observed_path;
  const FreeSet* free = nullptr;
  const fit::FitOutcome* fit = nullptr;
  const fit::MonteCarlo* monte_carlo = nullptr;  // with --mc
  std::vector<std::string> tied;     // "tex_k(cold) = tex_k(warm)", one per tie
  std::size_t observed_channels = 0; // all the spectrum's channels
  std::vector<Window> windows;
  double rms_k = 0;
  bool rms_estimated = false;        // from line-free channels (else --rms)
  std::size_t noise_channels = 0;    // the line-free channels it was estimated from
  bool scale_errors = false;
};

}  // namespace ltefit
