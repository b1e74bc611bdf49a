// What a fit found: T and N with their covariance, how well the lines
// agree with it, and each line's place in the diagram.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "rotdiag/problem.hpp"

namespace rotdiag {

inline constexpr double not_known = std::numeric_limits<double>::quiet_NaN();

// One measured line against the fit (NaN where a value does not apply).
struct LineFit {
  bool used = false;         // taken into the fit
  double eu_k = not_known;   // where it stands in the diagram: the line's E_u, a
                             // window's weighted E_u at the fitted T (group_model.hpp)
  double y = not_known;      // ln(N_u/g_u / cm-2) from the measured W: the thin formula,
                             // corrected for the optical depth by `opacity`
  double sigma_y = not_known;  // its 1 sigma
  double model_y = not_known;  // the fit's value at the line: the straight line for
                               // `diagram` and `opacity`; for `lte`, the thin formula
                               // applied to the model's W
  double residual = not_known; // (measured - model) in units of sigma (of the scatter
                               // when no sigma is given); for `lte`, in W
  double tau = not_known;      // peak optical depth at the fitted N and T (with a width)
  double w_model = not_known;  // the model's W, K km/s
};

enum class FitStatus {
  done,
  no_temperature,  // the fitted slope is >= 0, or T lies at or below the background
  not_converged,   // the iteration or the solver did not settle
  unfittable       // too few lines, or all at one upper energy
};

struct Fit {
  FitStatus status = FitStatus::done;
  std::string why;  // when not done: one sentence
  Method method = Method::diagram;
  double t_k = not_known;
  double ln_n = not_known;  // ln(N / cm-2)
  // Covariance of (ln N, T).
  double var_ln_n = not_known, cov_ln_n_t = not_known, var_t = not_known;
  double chi2 = not_known;
  std::size_t dof = 0;     // lines used - 2
  bool scaled = false;     // covariance scaled by chi2/dof (no sigma given)
  int iterations = 0;      // passes of the diagram, or of the solver
  bool converged = false;
  std::size_t used = 0;    // lines taken into the fit
  std::vector<LineFit> lines;  // one per Problem::lines

  double chi2_red() const {
    return dof > 0 ? chi2 / static_cast<double>(dof) : not_known;
  }
};

}  // namespace rotdiag
