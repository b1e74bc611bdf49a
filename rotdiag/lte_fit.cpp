#include "rotdiag/lte_fit.hpp"

#include <Eigen/Dense>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include <cmath>
#include <string>
#include <vector>

#include "fit/convergence.hpp"
#include "lte/line.hpp"
#include "lte/thin_column.hpp"
#include "rotdiag/group_model.hpp"

namespace rotdiag {

namespace {

// Residuals too large to mean anything (a model W of 0 against a measured
// one, far from the answer) are held at this, so that the solver can
// step back.
constexpr double huge_residual = 1e10;

struct Residuals {
  using Scalar = double;
  using InputType = Eigen::VectorXd;
  using ValueType = Eigen::VectorXd;
  using JacobianType = Eigen::MatrixXd;
  enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

  const Problem* p = nullptr;

  int inputs() const { return 2; }
  int values() const { return static_cast<int>(p->lines.size()); }

  double temperature(double ln_excess) const { return p->background_k + std::exp(ln_excess); }

  int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& r) const {
    const double column = std::exp(x[0]);
    const double t = temperature(x[1]);
    const lte::PartitionValue q = p->partition->at(t);
    for (std::size_t i = 0; i < p->lines.size(); ++i) {
      const Measurement& m = p->lines[i];
      const double w_model =
          m.group ? group_w(*p, *m.group, column, t, q).w_kkms
                  : lte::line_at(p->line(i), q, t, column, {p->width_kms, p->background_k}).w_kkms;
      double v = p->with_sigma ? (m.w_kkms - w_model) / m.sigma_kkms
                               : std::log(m.w_kkms) - std::log(w_model);
      if (!std::isfinite(v)) v = huge_residual;
      r[static_cast<Eigen::Index>(i)] = v;
    }
    return 0;
  }
};

// Where to start when the diagram gave nothing: T at the mean upper
// energy (above the background), N from the thin lines at that T.
void fallback_start(const Problem& p, double& ln_n, double& t) {
  double energy = 0.0;
  for (std::size_t i = 0; i < p.lines.size(); ++i)
    energy += p.lines[i].group ? group_terms(p, *p.lines[i].group, 0.0).eu_k : p.line(i).eu_k;
  t = std::max(energy / static_cast<double>(p.lines.size()), 2.0 * p.background_k + 1.0);
  const lte::PartitionValue q = p.partition->at(t);
  double upper = 0.0, share = 0.0;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    if (p.lines[i].w_kkms <= 0.0) continue;
    if (const Group* g = p.lines[i].group.get()) {
      // As a line of g_u exp(-E_u/T) = sum_l m_l g_l exp(-E_l/T): its N_u
      // is W / S(T) times that (group_model.hpp).
      const GroupTerms terms = group_terms(p, *g, t);
      double weight = 0.0;
      for (std::size_t k = 0; k < g->lines.size(); ++k) {
        const molfile::ModelLine& l = p.model->lines[g->lines[k]];
        weight += g->measure[k] * std::exp(std::log(l.gu) - l.eu_k / t - q.ln_q);
      }
      upper += p.lines[i].w_kkms * std::exp(-terms.ln_sum + terms.eu_k / t + q.ln_q) * weight;
      share += weight;
      continue;
    }
    const molfile::ModelLine& ml = p.line(i);
    upper += lte::thin_upper_column(ml, p.lines[i].w_kkms, t, p.background_k);
    share += std::exp(std::log(ml.gu) - ml.eu_k / t - q.ln_q);
  }
  ln_n = upper > 0.0 && share > 0.0 ? std::log(upper / share) : std::log(1e12);
}

fit::SolverStop stop_of(Eigen::LevenbergMarquardtSpace::Status s) {
  using namespace Eigen::LevenbergMarquardtSpace;
  switch (s) {
    case RelativeReductionTooSmall:
    case RelativeErrorTooSmall:
    case RelativeErrorAndReductionTooSmall:
    case CosinusTooSmall:
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall: return fit::SolverStop::settled;
    case TooManyFunctionEvaluation: return fit::SolverStop::budget_spent;
    default: return fit::SolverStop::failed;
  }
}

// Where a minimum is sought: N from 1 to 10^30 cm-2, T from 1 mK above
// the background to 10^5 K.  A fit that ends at an edge found none.
double shown_column(double ln_n, const void*) { return std::exp(ln_n); }
double shown_temperature(double ln_excess, const void* problem) {
  return static_cast<const Problem*>(problem)->background_k + std::exp(ln_excess);
}
std::vector<fit::Parameter> parameters(const Problem& p) {
  return {{"N", std::log(1.0), std::log(1e30), shown_column, nullptr, "cm-2"},
          {"T", std::log(1e-3), std::log(1e5 - p.background_k), shown_temperature, &p, "K"}};
}

}  // namespace

Fit fit_lte(const Problem& p, const Fit& start) {
  Fit f;
  f.method = Method::lte;
  f.lines.resize(p.lines.size());
  f.used = p.lines.size();
  for (LineFit& lf : f.lines) lf.used = true;
  const std::size_t least = p.with_sigma ? 2 : 3;
  if (p.lines.size() < least) {
    f.status = FitStatus::unfittable;
    f.why = "too few lines for a fit: " + std::to_string(p.lines.size()) + " (at least " +
            std::to_string(least) + (p.with_sigma ? " with sigma_kkms)" : " without sigma_kkms)");
    return f;
  }

  double ln_n = start.ln_n;
  double t = start.t_k;
  if (start.status != FitStatus::done || !(t > p.background_k) || !std::isfinite(ln_n))
    fallback_start(p, ln_n, t);

  // Forward differences while searching; central ones for the covariance.
  Eigen::NumericalDiff<Residuals, Eigen::Forward> functor;
  functor.p = &p;
  Eigen::VectorXd x(2);
  x << ln_n, std::log(t - p.background_k);
  Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Residuals, Eigen::Forward>> lm(functor);
  lm.parameters.ftol = 1e-15;
  lm.parameters.xtol = 1e-15;
  lm.parameters.maxfev = 4000;
  const Eigen::LevenbergMarquardtSpace::Status status = lm.minimize(x);
  f.iterations = static_cast<int>(lm.iter);
  f.ln_n = x[0];
  f.t_k = functor.temperature(x[1]);

  Eigen::VectorXd r(static_cast<Eigen::Index>(p.lines.size()));
  Eigen::MatrixXd jac(static_cast<Eigen::Index>(p.lines.size()), 2);
  f.chi2 = not_known;
  jac.setConstant(not_known);
  if (x.allFinite()) {
    functor(x, r);
    Eigen::NumericalDiff<Residuals, Eigen::Central> central;
    central.p = &p;
    central.df(x, jac);
    f.chi2 = r.squaredNorm();
  }
  f.dof = p.lines.size() - 2;
  f.scaled = !p.with_sigma;
  // The one rule of fit/: a minimum inside the box, with a finite,
  // positive-definite covariance.
  const fit::Verdict verdict =
      fit::judge(stop_of(status), x, jac, f.scaled ? f.chi2 / static_cast<double>(f.dof) : 1.0,
                 parameters(p));
  if (!verdict.converged) {
    f.status = FitStatus::not_converged;
    f.why = verdict.why;
    if (stop_of(status) == fit::SolverStop::budget_spent)
      f.why += " (" + std::to_string(lm.nfev) + " evaluations of the model)";
    return f;
  }
  f.converged = true;
  const Eigen::MatrixXd& cov = verdict.covariance;
  // From (ln N, ln(T - T_bg)) to (ln N, T).
  const double dt = f.t_k - p.background_k;
  f.var_ln_n = cov(0, 0);
  f.cov_ln_n_t = dt * cov(0, 1);
  f.var_t = dt * dt * cov(1, 1);

  const double scatter = f.dof > 0 ? std::sqrt(f.chi2 / static_cast<double>(f.dof)) : 0.0;
  const double column = std::exp(f.ln_n);
  const lte::PartitionValue q = p.partition->at(f.t_k);
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const molfile::ModelLine& ml = p.line(i);
    const Measurement& m = p.lines[i];
    LineFit& lf = f.lines[i];
    const double v = r[static_cast<Eigen::Index>(i)];
    lf.residual = p.with_sigma ? v : (scatter > 0.0 ? v / scatter : 0.0);
    if (const Group* g = m.group.get()) {
      // Read as thin at the fitted T: ln W - ln S(T) at the weighted E_u.
      const GroupTerms terms = group_terms(p, *g, f.t_k);
      lf.eu_k = terms.eu_k;
      lf.tau = group_peak_tau(p, *g, column, f.t_k, q);
      lf.w_model = group_w(p, *g, column, f.t_k, q).w_kkms;
      if (m.w_kkms > 0.0) {
        lf.y = std::log(m.w_kkms) - terms.ln_sum;
        lf.sigma_y = p.with_sigma ? m.sigma_kkms / m.w_kkms : scatter;
      }
      lf.model_y = std::log(lf.w_model) - terms.ln_sum;
      continue;
    }
    lf.eu_k = ml.eu_k;
    const lte::LineResult model =
        lte::line_at(ml, q, f.t_k, column, {p.width_kms, p.background_k});
    lf.tau = model.tau;
    lf.w_model = model.w_kkms;
    const double per_w = lte::thin_upper_column(ml, 1.0, f.t_k, p.background_k) / ml.gu;
    if (m.w_kkms > 0.0) {
      lf.y = std::log(per_w * m.w_kkms);
      lf.sigma_y = p.with_sigma ? m.sigma_kkms / m.w_kkms : scatter;
    }
    lf.model_y = std::log(per_w * model.w_kkms);
  }
  return f;
}

}  // namespace rotdiag
