// The weighted least-squares fit of a model to the chosen channels:
// Levenberg-Marquardt (Eigen) on the unbounded variables of
// bounded_parameter.hpp, then the verdict.
//
// A fit is an answer only at a genuine minimum: the solver settled (its
// tolerance on the reduction of chi^2, the step or the gradient met)
// within its budget, no value at a bound, every value constrained (J^T J
// not singular, and no sigma as large as its value - a factor e for a
// log parameter - or, for a value that may be negative, as half its
// range), a Newton step from the end would lower chi^2 by less than
// `min_decrease` and move no value by more than 10^-3 of its sigma, and
// the covariance is finite and positive-definite (fit/convergence.hpp,
// the rule of every fit of the project).  Anything else is no answer:
// `converged` is false, `why` says so in one sentence and no sigma is
// given.
#pragma once

#include <Eigen/Dense>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "fit/bounded_parameter.hpp"

namespace fit {

// The model on the fitted channels for the values of the free
// parameters (in the order of LeastSquaresProblem::parameters); false
// when it cannot be computed there.
using ModelFunction = std::function<bool(const std::vector<double>& values, std::vector<double>& model)>;

struct LeastSquaresProblem {
  std::vector<BoundedParameter> parameters;
  std::vector<double> data;   // the fitted channels, K
  std::vector<double> sigma;  // their noise, K
  ModelFunction model;
  long max_evaluations = 4000;  // of the model, over the whole fit
  bool scale_errors = false;    // covariance times chi2_red
};

enum class BoundHit { none, lower, upper };

struct FitOutcome {
  std::vector<double> values;      // where the fit ended
  std::vector<double> sigma;       // NaN unless converged
  Eigen::MatrixXd covariance;      // of the values (ln of a log parameter's): empty unless converged
  Eigen::MatrixXd correlation;     // empty unless converged
  std::vector<BoundHit> bounds;    // per parameter
  std::vector<bool> unconstrained; // per parameter
  double chi2 = 0;
  std::size_t channels = 0, dof = 0;
  int iterations = 0;
  long evaluations = 0;
  bool converged = false;
  std::string why;                 // when not converged
  double chi2_red() const { return dof > 0 ? chi2 / static_cast<double>(dof) : 0.0; }
};

// The chi^2 a Newton step may still gain at a minimum.
inline constexpr double min_decrease = 1e-6;

// chi^2 of the model at `values` (+infinity where it cannot be computed);
// adds one to `evaluations`.
double chi2_at(const LeastSquaresProblem& problem, const std::vector<double>& values, long& evaluations);

// Fits from `start` (values strictly inside their bounds).
FitOutcome fit_least_squares(const LeastSquaresProblem& problem, const std::vector<double>& start);

}  // namespace fit
