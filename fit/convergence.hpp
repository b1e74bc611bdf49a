// What "converged" means for a least-squares fit, in one place.
//
// A fit has converged only when the solver settled (not when it spent its
// budget of evaluations or could not go on), at finite parameters that lie
// inside the box where a minimum is sought (not run off to its edge, as a
// temperature growing without end does), and where the Jacobian pins the
// parameters down: J^T J positive-definite, well enough conditioned to be
// inverted, and its inverse, the covariance, finite.  Anything else is no
// answer, and the verdict says why in one sentence.
#pragma once

#include <Eigen/Dense>

#include <string>
#include <vector>

namespace fit {

// How the solver stopped.
enum class SolverStop {
  settled,       // a tolerance was met (on the sum of squares, the step or the gradient)
  budget_spent,  // the most evaluations allowed were made
  failed         // it could not go on (bad input, no step possible)
};

// A parameter as messages name it, with the box where it may settle.
// `shown` turns the parameter into the value a reader knows (T from
// ln(T - T_bg), say), and `unit` follows that value.
struct Parameter {
  std::string name;
  double lower;  // the box, in the fitted parameter
  double upper;
  double (*shown)(double parameter, const void* context) = nullptr;
  const void* context = nullptr;
  std::string unit;
};

struct Verdict {
  bool converged = false;
  std::string why;             // when not: one sentence
  Eigen::MatrixXd covariance;  // (J^T J)^-1 times `scale`, when converged
};

// The smallest ratio of J^T J's extreme eigenvalues taken as invertible:
// below it the parameters are not pinned down separately.
inline constexpr double min_reciprocal_condition = 1e-13;

// Judges a fit that stopped as `stop` at `x`, where the Jacobian of the
// residuals is `jacobian` (one row per residual); `scale` multiplies the
// covariance (chi2/dof when no uncertainties weight the residuals, else 1).
Verdict judge(SolverStop stop, const Eigen::VectorXd& x, const Eigen::MatrixXd& jacobian,
              double scale, const std::vector<Parameter>& parameters);

}  // namespace fit
