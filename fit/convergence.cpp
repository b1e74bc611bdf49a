/*
 * Decides whether the point where a solver stopped is an answer, and gives its covariance if so.
 * The checks run from cheap to costly: how the solver stopped, whether each parameter lies inside
 * its box, then whether J^T J can be inverted. The first to fail writes the reason and returns
 * with `converged` false.
 */
#include "fit/convergence.hpp"

#include <cmath>
#include <cstdio>

namespace fit {

namespace {

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}

std::string value_of(const Parameter& p, double x) {
  const double v = p.shown ? p.shown(x, p.context) : x;
  return p.name + " = " + number(v) + (p.unit.empty() ? "" : " " + p.unit);
}

}  // namespace

Verdict judge(SolverStop stop, const Eigen::VectorXd& x, const Eigen::MatrixXd& jacobian,
              double scale, const std::vector<Parameter>& parameters) {
  Verdict v;
  switch (stop) {
    case SolverStop::settled: break;
    case SolverStop::budget_spent:
      v.why = "the least-squares solver spent its evaluations without settling";
      return v;
    case SolverStop::failed:
      v.why = "the least-squares solver could not go on";
      return v;
  }
  for (Eigen::Index i = 0; i < x.size(); ++i) {
    const Parameter& p = parameters[static_cast<std::size_t>(i)];
    // Needs one entry in `parameters` per element of x, in the same order. Landing exactly on the
    // edge of the box counts as having run off.
    if (!std::isfinite(x[i]) || x[i] <= p.lower || x[i] >= p.upper) {
      v.why = "the fit has no minimum: it runs off to " +
              (std::isfinite(x[i]) ? value_of(p, x[i]) : p.name + " without end") +
              ", beyond " + (x[i] <= p.lower ? value_of(p, p.lower) : value_of(p, p.upper));
      return v;
    }
  }
  std::string where;
  for (Eigen::Index i = 0; i < x.size(); ++i)
    where += (i > 0 ? ", " : "") + value_of(parameters[static_cast<std::size_t>(i)], x[i]);
  const Eigen::MatrixXd jtj = jacobian.transpose() * jacobian;
  bool pinned = jtj.allFinite() && std::isfinite(scale) && scale >= 0.0;
  if (pinned) {
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(jtj, Eigen::EigenvaluesOnly);
    const Eigen::VectorXd& lambda = eigen.eigenvalues();  // ascending
    // The eigenvalues ascend, so the first and last are the extremes; with a largest of 1, a
    // smallest of 1e-14 is refused. The size is tested before either is read.
    pinned = eigen.info() == Eigen::Success && lambda.size() > 0 &&
             lambda[lambda.size() - 1] > 0.0 &&
             lambda[0] > min_reciprocal_condition * lambda[lambda.size() - 1];
  }
  if (pinned) {
    v.covariance = jtj.inverse() * scale;
    pinned = v.covariance.allFinite();
    // A perfect fit without uncertainties (chi2 = 0) has a covariance of 0.
    for (Eigen::Index i = 0; pinned && i < x.size(); ++i)
      pinned = v.covariance(i, i) > 0.0 || scale == 0.0;
  }
  if (!pinned) {
    // The inverse may have been stored before it failed the check, so it is emptied again.
    v.covariance.resize(0, 0);
    v.why = "the lines do not pin the parameters down where the fit stopped (" + where +
            "): no finite, positive-definite covariance";
    return v;
  }
  v.converged = true;
  return v;
}

}  // namespace fit
