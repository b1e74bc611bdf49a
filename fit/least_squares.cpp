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
constexpr double central_step = 1e-4;

struct Residuals {
  using Scalar = double;
  using InputType = Eigen::VectorXd;
  using ValueType = Eigen::VectorXd;
  using JacobianType = Eigen::MatrixXd;
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

  const LeastSquaresProblem* p = nullptr;
  mutable long evaluations = 0;
  mutable std::vector<double> point, model;

  int inputs() const { return static_cast<int>(p->parameters.size()); }
  int values_count() const { return static_cast<int>(p->data.size()); }

  void at(const Eigen::VectorXd& u, Eigen::VectorXd& r) const {
    point.resize(p->parameters.size());
    for (std::size_t j = 0; j < point.size(); ++j)
      point[j] = p->parameters[j].value(u[static_cast<Eigen::Index>(j)]);
    ++evaluations;
    const bool ok = p->model(point, model) && model.size() == p->data.size();
    for (std::size_t i = 0; i < p->data.size(); ++i) {
      const double v = ok ? (p->data[i] - model[i]) / p->sigma[i] : huge_residual;
      r[static_cast<Eigen::Index>(i)] = std::isfinite(v) ? v : huge_residual;
    }
  }

  int operator()(const Eigen::VectorXd& u, Eigen::VectorXd& r) const {
    at(u, r);
    return 0;
  }

  int df(const Eigen::VectorXd& u, Eigen::MatrixXd& jac) const {
    Eigen::VectorXd r0(values_count()), r1(values_count());
    at(u, r0);
    Eigen::VectorXd shifted = u;
    for (Eigen::Index j = 0; j < u.size(); ++j) {
      shifted[j] = u[j] + forward_step;
      at(shifted, r1);
      jac.col(j) = (r1 - r0) / forward_step;
      shifted[j] = u[j];
    }
    return 0;
  }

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
    case Running:
    case TooManyFunctionEvaluation: return SolverStop::budget_spent;
    default: return SolverStop::failed;
  }
}

std::string significant(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", v + 0.0);
  return buf;
}

std::string with_unit(const BoundedParameter& p, double v) {
  return significant(v) + (p.unit.empty() ? "" : " " + p.unit);
}

double shown_value(double u, const void* parameter) {
  return static_cast<const BoundedParameter*>(parameter)->value(u);
}

}  // namespace

double chi2_at(const LeastSquaresProblem& problem, const std::vector<double>& values,
               long& evaluations) {
  std::vector<double> model;
  ++evaluations;
  if (!problem.model(values, model) || model.size() != problem.data.size())
    return std::numeric_limits<double>::infinity();
  double chi2 = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    const double r = (problem.data[i] - model[i]) / problem.sigma[i];
    chi2 += r * r;
  }
  return std::isfinite(chi2) ? chi2 : std::numeric_limits<double>::infinity();
}

FitOutcome fit_least_squares(const LeastSquaresProblem& problem, const std::vector<double>& start) {
  const std::size_t n = problem.parameters.size();
  const auto ni = static_cast<Eigen::Index>(n);
  const auto mi = static_cast<Eigen::Index>(problem.data.size());
  FitOutcome out;
  out.channels = problem.data.size();
  out.dof = out.channels > n ? out.channels - n : 0;
  out.bounds.assign(n, BoundHit::none);
  out.unconstrained.assign(n, false);
  out.sigma.assign(n, std::numeric_limits<double>::quiet_NaN());
  if (out.channels <= n) {
    out.values = start;
    out.why = "too few channels for a fit: " + std::to_string(out.channels) + " for " +
              std::to_string(n) + " free parameters";
    return out;
  }

  Functor functor;
  functor.p = &problem;
  Eigen::VectorXd u(ni);
  for (std::size_t j = 0; j < n; ++j)
    u[static_cast<Eigen::Index>(j)] = problem.parameters[j].internal(start[j]);
  Eigen::LevenbergMarquardt<Functor> lm(functor);
  lm.parameters.ftol = 1e-12;
  lm.parameters.xtol = 1e-12;
  lm.parameters.gtol = 1e-12;
  lm.parameters.maxfev = std::numeric_limits<Eigen::Index>::max();
  Eigen::LevenbergMarquardtSpace::Status status = lm.minimizeInit(u);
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
  functor.at(u, r);
  out.chi2 = r.squaredNorm();
  functor.central(u, jac);
  out.evaluations = functor.evaluations;

  SolverStop stop = stop_of(status);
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
    out.bounds[j] = uj < 0 ? BoundHit::lower : BoundHit::upper;
    if (out.why.empty())
      out.why = "the fit stopped at a bound: " + p.name + " = " + with_unit(p, out.values[j]) +
                ", its " + (uj < 0 ? "min " + with_unit(p, p.min) : "max " + with_unit(p, p.max));
  }
  if (!out.why.empty()) return out;

  // The Newton step from the end: at a minimum there is none left to take.
  const Eigen::MatrixXd jtj = jac.transpose() * jac;
  const Eigen::VectorXd gradient = jac.transpose() * r;
  const Eigen::LDLT<Eigen::MatrixXd> ldlt(jtj);
  if (stop == SolverStop::settled && ldlt.info() == Eigen::Success) {
    const Eigen::VectorXd step = ldlt.solve(gradient);
    const double decrease = gradient.dot(step);
    bool small = std::isfinite(decrease) && decrease <= min_decrease * std::max(1.0, out.chi2 / std::max<double>(1.0, static_cast<double>(out.dof)));
    const Eigen::VectorXd diag = jtj.diagonal();
    if (small && jtj.allFinite()) {
      const Eigen::MatrixXd inverse = ldlt.solve(Eigen::MatrixXd::Identity(ni, ni));
      for (Eigen::Index j = 0; j < ni && small; ++j)
        if (inverse(j, j) > 0 && std::fabs(step[j]) > 1e-3 * std::sqrt(inverse(j, j))) small = false;
    }
    if (!small) {
      out.why = "the least-squares solver stopped short of a minimum: a Newton step would still "
                "lower chi2 by " + significant(decrease);
      return out;
    }
  }

  std::vector<Parameter> box;
  for (const BoundedParameter& p : problem.parameters)
    box.push_back({p.name, -edge, edge, shown_value, &p, p.unit});
  const double scale = problem.scale_errors && out.dof > 0 ? out.chi2_red() : 1.0;
  const Verdict verdict = judge(stop, u, jac, scale, box);
  if (!verdict.converged) {
    out.why = verdict.why;
    return out;
  }
  // From u to the values (ln of a log parameter).
  Eigen::VectorXd d(ni);
  for (std::size_t j = 0; j < n; ++j)
    d[static_cast<Eigen::Index>(j)] =
        problem.parameters[j].scaled_derivative(u[static_cast<Eigen::Index>(j)]);
  out.covariance = d.asDiagonal() * verdict.covariance * d.asDiagonal();
  out.correlation = out.covariance;
  for (Eigen::Index a = 0; a < ni; ++a)
    for (Eigen::Index b = 0; b < ni; ++b)
      out.correlation(a, b) =
          out.covariance(a, b) / std::sqrt(out.covariance(a, a) * out.covariance(b, b));
  std::string loose;
  for (std::size_t j = 0; j < n; ++j) {
    const BoundedParameter& p = problem.parameters[j];
    const double s = std::sqrt(out.covariance(static_cast<Eigen::Index>(j), static_cast<Eigen::Index>(j)));
    out.sigma[j] = p.log ? out.values[j] * s : s;
    // Not pinned down: a positive quantity whose sigma reaches its value
    // (a factor e for a log parameter), or any whose sigma reaches half
    // its range.
    const bool positive = p.min >= 0;
    if ((p.log && s >= 1.0) || (!p.log && positive && s >= std::fabs(out.values[j])) ||
        s >= 0.5 * (p.log ? std::log(p.max / p.min) : p.max - p.min)) {
      out.unconstrained[j] = true;
      if (loose.empty())
        loose = p.name + " = " + with_unit(p, out.values[j]) + " ± " + with_unit(p, out.sigma[j]);
    }
  }
  if (!loose.empty()) {
    out.why = "the data do not constrain the fit: " + loose +
              " (the lines cannot tell this parameter from the others)";
    out.covariance.resize(0, 0);
    out.correlation.resize(0, 0);
    out.sigma.assign(n, std::numeric_limits<double>::quiet_NaN());
    return out;
  }
  out.converged = true;
  return out;
}

}  // namespace fit
