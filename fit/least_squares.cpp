/*
 * Fits a model to data by moving unbounded variables u with Eigen's Levenberg-Marquardt solver,
 * then decides whether the end point is an answer. One functor turns u into parameter values,
 * calls the model and divides the misfit by the noise; it serves the solver first and then the
 * checks, and counts the model calls throughout. The checks run in a fixed order: channel count,
 * budget, bounds, unconstrained values, remaining Newton step, covariance. The first to fail sets
 * `why` and returns, so covariance, correlation and sigmas are filled in only after the last.
 */
#include "fit/least_squares.hpp"

#include <unsupported/Eigen/NonLinearOptimization>

#include <cmath>
#include <limits>

#include <cstdio>
#include "fit/convergence.hpp"

namespace fit {

namespace {

// A residual where the model cannot be computed, so that the solver
// steps back.
constexpr double huge_residual = 1e10;
// Steps of the numerical derivatives in u: forward while searching,
// central for the covariance and the last check.
constexpr double forward_step = 1e-6;
// The error of a central difference falls with the square of the step, so it can afford a larger
// step, which loses less to rounding in the model.
constexpr double central_step = 1e-4;

// Supplies the types, sizes and calls that Eigen's solver expects of a functor. The count and the
// scratch vectors are mutable because const calls write to them, so one object must not be used by
// two threads at once.
struct Residuals {
  using Scalar = double;
  using InputType = Eigen::VectorXd;
  using ValueType = Eigen::VectorXd;
  using JacobianType = Eigen::MatrixXd;
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

  // Not owned; must be set before the first call and outlive the functor.
  const LeastSquaresProblem* p = nullptr;
  mutable long evaluations = 0;
  mutable std::vector<double> point, model;

  int inputs() const { return static_cast<int>(p->parameters.size()); }
  int values_count() const { return static_cast<int>(p->data.size()); }

  // `r` must come in with one element per channel, as it is filled and not resized. The model is
  // given values already inside their bounds, whatever u is.
  void at(const Eigen::VectorXd& u, Eigen::VectorXd& r) const {
    point.resize(p->parameters.size());
    for (std::size_t j = 0; j < point.size(); ++j)
      point[j] = p->parameters[j].value(u[static_cast<Eigen::Index>(j)]);
    ++evaluations;
    // A model that fails or returns the wrong number of channels makes every residual huge.
    const bool ok = p->model(point, model) && model.size() == p->data.size();
    for (std::size_t i = 0; i < p->data.size(); ++i) {
      const double v = ok ? (p->data[i] - model[i]) / p->sigma[i] : huge_residual;
      // A single channel that is not finite is replaced alone, which keeps the sum of squares
      // finite for the solver.
      r[static_cast<Eigen::Index>(i)] = std::isfinite(v) ? v : huge_residual;
    }
  }

  // A negative return would tell Eigen to stop; a model failure is shown through the huge
  // residuals instead.
  int operator()(const Eigen::VectorXd& u, Eigen::VectorXd& r) const {
    at(u, r);
    return 0;
  }

  // Costs one evaluation at u and one per parameter, so 4 for three parameters, all counted
  // against the budget.
  int df(const Eigen::VectorXd& u, Eigen::MatrixXd& jac) const {
    Eigen::VectorXd r0(values_count()), r1(values_count());
    at(u, r0);
    Eigen::VectorXd shifted = u;
    for (Eigen::Index j = 0; j < u.size(); ++j) {
      shifted[j] = u[j] + forward_step;
      at(shifted, r1);
      jac.col(j) = (r1 - r0) / forward_step;
      // Put back so that the next column differs from u in its own variable only.
      shifted[j] = u[j];
    }
    return 0;
  }

  // Two evaluations per parameter, and none at u itself.
  void central(const Eigen::VectorXd& u, Eigen::MatrixXd& jac) const {
    Eigen::VectorXd up(values_count()), down(values_count());
    Eigen::VectorXd shifted = u;
    for (Eigen::Index j = 0; j < u.size(); ++j) {
      shifted[j] = u[j] + central_step;
      at(shifted, up);
      shifted[j] = u[j] - central_step;
      at(shifted, down);
      jac.col(j) = (up - down) / (2.0 * central_step);
      shifted[j] = u[j];
    }
  }
};

// Eigen's functor interface names the number of residuals values().
struct Functor : Residuals {
  int values() const { return values_count(); }
};

SolverStop stop_of(Eigen::LevenbergMarquardtSpace::Status s) {
  using namespace Eigen::LevenbergMarquardtSpace;
  switch (s) {
    case RelativeReductionTooSmall:
    case RelativeErrorTooSmall:
    case RelativeErrorAndReductionTooSmall:
    case CosinusTooSmall:
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall: return SolverStop::settled;
    // The loop in fit_least_squares leaves the status at Running only when the evaluations are
    // used up, so it means the same as Eigen's own limit.
    case Running:
    case TooManyFunctionEvaluation: return SolverStop::budget_spent;
    default: return SolverStop::failed;
  }
}

std::string significant(double v) {
  char buf[32];
  // Adding 0.0 turns a negative zero into a plain one, so that "-0" is not printed.
  std::snprintf(buf, sizeof buf, "%.3g", v + 0.0);
  return buf;
}

std::string with_unit(const BoundedParameter& p, double v) {
  return significant(v) + (p.unit.empty() ? "" : " " + p.unit);
}

// Has the signature of Parameter::shown, so that judge can name values in place of u; the context
// must point to a BoundedParameter.
double shown_value(double u, const void* parameter) {
  return static_cast<const BoundedParameter*>(parameter)->value(u);
}

// Whether the data leave values of the fit free: J^T J singular (the
// values along its null direction), or a sigma that reaches the value
// (a factor e for a log parameter; for a value that may be negative,
// half its range).  Marks them in `out` with `why`.
bool unconstrained_values(const LeastSquaresProblem& problem, FitOutcome& out,
                          const Eigen::MatrixXd& jtj, const Eigen::VectorXd& d, double scale) {
  const Eigen::Index ni = jtj.rows();
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(jtj);
  // Without a decomposition nothing is marked here, and the decision is left to the checks that
  // follow.
  if (eigen.info() != Eigen::Success) return false;
  const Eigen::VectorXd& lambda = eigen.eigenvalues();
  std::string loose;
  if (!(lambda[ni - 1] > 0) || lambda[0] <= min_reciprocal_condition * lambda[ni - 1]) {
    // The eigenvector of the smallest eigenvalue is the direction in u along which the model
    // changes least.
    const Eigen::VectorXd null = eigen.eigenvectors().col(0);
    std::size_t count = 0, last = 0;
    for (Eigen::Index j = 0; j < ni; ++j) {
      // Parameters with a small share in that direction are not blamed: (0.71, 0.70, 0.02) marks
      // the first two. The vector has length 1, so with fewer than 100 parameters at least one
      // passes.
      if (std::fabs(null[j]) < 0.1) continue;
      const auto k = static_cast<std::size_t>(j);
      out.unconstrained[k] = true;
      loose += (loose.empty() ? "" : ", ") + problem.parameters[k].name;
      ++count;
      last = k;
    }
    if (count == 1) {
      const BoundedParameter& p = problem.parameters[last];
      out.why = "the data do not constrain " + p.name + ": the model does not change with it "
                "where the fit stopped (" + p.name + " = " + with_unit(p, out.values[last]) + ")";
    } else {
      out.why = "the data do not constrain " + loose + " separately: only a combination of them "
                "is seen";
    }
    return true;
  }
  // The slopes on both sides carry the covariance from u to the scale each parameter is fitted on,
  // so for a log parameter s below is the sigma of ln(value).
  const Eigen::MatrixXd cov = d.asDiagonal() * jtj.inverse() * d.asDiagonal() * scale;
  for (Eigen::Index j = 0; j < ni; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const BoundedParameter& p = problem.parameters[k];
    const double s = std::sqrt(cov(j, j));
    const double v = out.values[k];
    const bool positive = p.min >= 0;
    // With bounds 0 to 100 and a value of 30, a sigma of 20 passes, while 35 fails for exceeding
    // the value. For a log parameter s = 1 is a factor e. A sigma that is not finite fails as
    // well.
    if (std::isfinite(s) && !(p.log && s >= 1.0) && !(!p.log && positive && s >= std::fabs(v)) &&
        s < 0.5 * (p.log ? std::log(p.max / p.min) : p.max - p.min))
      continue;
    out.unconstrained[k] = true;
    // Each failing parameter is marked, but only the first is put into the message. For a log
    // parameter v * s turns the sigma of ln(value) into one of the value.
    if (loose.empty())
      loose = p.name + " = " + with_unit(p, v) + " ± " + with_unit(p, p.log ? v * s : s);
  }
  if (loose.empty()) return false;
  out.why = "the data do not constrain the fit: " + loose +
            " (the lines cannot tell this value from the others)";
  return true;
}

}  // namespace

double chi2_at(const LeastSquaresProblem& problem, const std::vector<double>& values,
               long& evaluations) {
  std::vector<double> model;
  // Counted before the call, so a failed evaluation costs as much as a good one.
  ++evaluations;
  if (!problem.model(values, model) || model.size() != problem.data.size())
    return std::numeric_limits<double>::infinity();
  double chi2 = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    const double r = (problem.data[i] - model[i]) / problem.sigma[i];
    chi2 += r * r;
  }
  // A NaN sum becomes infinity too, because a NaN would compare false with everything.
  return std::isfinite(chi2) ? chi2 : std::numeric_limits<double>::infinity();
}

FitOutcome fit_least_squares(const LeastSquaresProblem& problem, const std::vector<double>& start) {
  const std::size_t n = problem.parameters.size();
  const auto ni = static_cast<Eigen::Index>(n);
  const auto mi = static_cast<Eigen::Index>(problem.data.size());
  FitOutcome out;
  out.channels = problem.data.size();
  // Both counts are unsigned, so subtracting without this test could wrap round to a huge number.
  out.dof = out.channels > n ? out.channels - n : 0;
  out.bounds.assign(n, BoundHit::none);
  out.unconstrained.assign(n, false);
  out.sigma.assign(n, std::numeric_limits<double>::quiet_NaN());
  // Equal counts are refused too, since no degree of freedom would be left. The start is handed
  // back as the values.
  if (out.channels <= n) {
    out.values = start;
    out.why = "too few channels for a fit: " + std::to_string(out.channels) + " for " +
              std::to_string(n) + " free parameters";
    return out;
  }

  Functor functor;
  // Set before the solver is built and run, since the sizes and the model are read through it.
  functor.p = &problem;
  Eigen::VectorXd u(ni);
  for (std::size_t j = 0; j < n; ++j)
    u[static_cast<Eigen::Index>(j)] = problem.parameters[j].internal(start[j]);
  Eigen::LevenbergMarquardt<Functor> lm(functor);
  lm.parameters.ftol = 1e-12;
  lm.parameters.xtol = 1e-12;
  lm.parameters.gtol = 1e-12;
  // Eigen's own count would leave out the evaluations made inside df, which returns 0. The limit
  // is therefore lifted here, and the loop below watches the functor's count instead.
  lm.parameters.maxfev = std::numeric_limits<Eigen::Index>::max();
  Eigen::LevenbergMarquardtSpace::Status status = lm.minimizeInit(u);
  // After a refused start no step may be taken. The budget is looked at between steps only, so the
  // final count can end somewhat above it.
  if (status != Eigen::LevenbergMarquardtSpace::ImproperInputParameters) {
    do {
      status = lm.minimizeOneStep(u);
    } while (status == Eigen::LevenbergMarquardtSpace::Running &&
             functor.evaluations < problem.max_evaluations);
  }
  out.iterations = static_cast<int>(lm.iter);
  out.values.resize(n);
  for (std::size_t j = 0; j < n; ++j)
    out.values[j] = problem.parameters[j].value(u[static_cast<Eigen::Index>(j)]);

  Eigen::VectorXd r(mi);
  Eigen::MatrixXd jac(mi, ni);
  // Computed afresh at the end point, with central differences in place of the solver's forward
  // ones. This adds 1 + 2n evaluations to the count, 7 for three parameters, even when the budget
  // is spent.
  functor.at(u, r);
  out.chi2 = r.squaredNorm();
  functor.central(u, jac);
  out.evaluations = functor.evaluations;

  SolverStop stop = stop_of(status);
  // A failed stop is not returned here: a bound or an unconstrained value says more about the
  // cause, and judge reports the failure if neither is found.
  if (stop == SolverStop::budget_spent) {
    out.why = "the least-squares solver spent its " + std::to_string(problem.max_evaluations) +
              " evaluations of the model without settling";
    return out;
  }
  // A value at a bound: the minimum, if any, lies beyond it.
  for (std::size_t j = 0; j < n; ++j) {
    const double uj = u[static_cast<Eigen::Index>(j)];
    if (std::fabs(uj) < edge) continue;
    const BoundedParameter& p = problem.parameters[j];
    // Every parameter at a bound is marked, while `why` names the first one only.
    out.bounds[j] = uj < 0 ? BoundHit::lower : BoundHit::upper;
    if (out.why.empty())
      out.why = "the fit stopped at a bound: " + p.name + " = " + with_unit(p, out.values[j]) +
                ", its " + (uj < 0 ? "min " + with_unit(p, p.min) : "max " + with_unit(p, p.max));
  }
  if (!out.why.empty()) return out;

  // The values the data do not pin down: J^T J (nearly) singular, or a
  // sigma as large as the value itself.  Said before anything else, as
  // no step or tolerance makes them an answer.
  const Eigen::MatrixXd jtj = jac.transpose() * jac;
  // With scale_errors, a chi2 of 50 on 25 degrees of freedom doubles the covariance, so the sigmas
  // grow by the square root of 2.
  const double scale = problem.scale_errors && out.dof > 0 ? out.chi2_red() : 1.0;
  Eigen::VectorXd d(ni);
  for (std::size_t j = 0; j < n; ++j)
    d[static_cast<Eigen::Index>(j)] =
        problem.parameters[j].scaled_derivative(u[static_cast<Eigen::Index>(j)]);
  if (jtj.allFinite() && unconstrained_values(problem, out, jtj, d, scale)) {
    out.sigma.assign(n, std::numeric_limits<double>::quiet_NaN());
    return out;
  }

  // The Newton step from the end: at a minimum there is none left to take.
  const Eigen::VectorXd gradient = jac.transpose() * r;
  const Eigen::LDLT<Eigen::MatrixXd> ldlt(jtj);
  if (stop == SolverStop::settled && ldlt.info() == Eigen::Success) {
    // The step has the opposite sign to the one a solver would take, which does not matter as only
    // its size is used. Its product with J^T r is the drop in chi2 that the linearised model
    // predicts.
    const Eigen::VectorXd step = ldlt.solve(gradient);
    const double decrease = gradient.dot(step);
    bool small = std::isfinite(decrease) &&
                 decrease <= min_decrease * std::max(1.0, out.chi2_red());
    if (small && jtj.allFinite()) {
      const Eigen::MatrixXd inverse = ldlt.solve(Eigen::MatrixXd::Identity(ni, ni));
      // The root of the diagonal of the inverse is the unscaled sigma of u[j], so the step is
      // measured in the same variable.
      for (Eigen::Index j = 0; j < ni && small; ++j)
        if (inverse(j, j) > 0 && std::fabs(step[j]) > 1e-3 * std::sqrt(inverse(j, j)))
          small = false;
    }
    if (!small) {
      out.why = "the least-squares solver stopped short of a minimum: a Newton step would still "
                "lower chi2 by " + significant(decrease);
      return out;
    }
  }

  // The judgement is made in u, with the same limits as the bound check above. `p` must stay a
  // reference: its address goes into the box, and the address of a loop copy would dangle.
  std::vector<Parameter> box;
  for (const BoundedParameter& p : problem.parameters)
    box.push_back({p.name, -edge, edge, shown_value, &p, p.unit});
  const Verdict verdict = judge(stop, u, jac, scale, box);
  if (!verdict.converged) {
    out.why = verdict.why;
    return out;
  }
  // From u to the values (ln of a log parameter).
  out.covariance = d.asDiagonal() * verdict.covariance * d.asDiagonal();
  // Dividing by both standard deviations leaves 1 on the diagonal when the variances are positive.
  out.correlation = out.covariance;
  for (Eigen::Index a = 0; a < ni; ++a)
    for (Eigen::Index b = 0; b < ni; ++b)
      out.correlation(a, b) =
          out.covariance(a, b) / std::sqrt(out.covariance(a, a) * out.covariance(b, b));
  for (std::size_t j = 0; j < n; ++j) {
    const auto jj = static_cast<Eigen::Index>(j);
    const double sd = std::sqrt(out.covariance(jj, jj));
    // For a log parameter sd belongs to ln(value), so it is multiplied by the value: 1e15 with sd
    // 0.1 gives a sigma of 1e14.
    out.sigma[j] = problem.parameters[j].log ? out.values[j] * sd : sd;
  }
  out.converged = true;
  return out;
}

}  // namespace fit
