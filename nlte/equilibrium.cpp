#include "nlte/equilibrium.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "nlte/stationary.hpp"

namespace nlte {

namespace {

constexpr double residual_tolerance = 1e-10;
constexpr double tex_tolerance = 1e-9;
// Lines whose upper level holds less than this are not asked to be stable.
constexpr double least_upper_population = 1e-10;
// A Newton step this small (in populations, which sum to 1) leaves only
// the polishing to do.
constexpr double small_step = 1e-9;
// Below this step Newton's Jacobian is kept from one step to the next.
constexpr double chord_step = 1e-3;
// Newton's steps keep every level that holds at least this above a
// hundredth of its population.
constexpr double guarded_population = 1e-12;
// Linear solves at fixed beta after Newton, before Newton is taken up again.
constexpr int polish_steps = 4;

}  // namespace

double excitation_log(double x_u, double x_l, double g_ratio) {
  if (!(x_u > 0.0)) return std::numeric_limits<double>::infinity();
  // ln(1 + d) with d = (x_l g_u - x_u g_l) / (x_u g_l): exact near T_ex = infinity.
  const double d = (x_l * g_ratio - x_u) / x_u;
  return std::log1p(d);
}

void EquilibriumSolver::set_lines(const Eigen::VectorXd& x) {
  const std::vector<RadiativeLine>& lines = p_->lines;
  beta_.resize(lines.size());
  slope_.resize(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const RadiativeLine& line = lines[k];
    const double tau = line.tau_per_x * (x(line.lower) * line.g_ratio - x(line.upper));
    const EscapeSlope e = escape_with_slope(p_->geometry, tau);
    beta_[k] = e.beta;
    slope_[k] = e.slope;
  }
}

void EquilibriumSolver::fill_rates() {
  rates_ = Eigen::Map<const Eigen::MatrixXd>(p_->collisions.data(), n_, n_).transpose();
  for (std::size_t k = 0; k < p_->lines.size(); ++k) {
    const RadiativeLine& line = p_->lines[k];
    const double escape = line.a * beta_[k];
    rates_(line.upper, line.lower) += escape * (1.0 + line.nbar);
    rates_(line.lower, line.upper) += escape * line.g_ratio * line.nbar;
  }
}

double EquilibriumSolver::residual(const Eigen::VectorXd& x) {
  terms_ = rates_.array().colwise() * x.array();  // x_i R(i, j)
  const double largest = terms_.cwiseAbs().maxCoeff();
  const double worst =
      (terms_.colwise().sum().transpose() - terms_.rowwise().sum()).cwiseAbs().maxCoeff();
  if (largest == 0.0) return worst == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
  return worst / largest;
}

// F_j = sum_i x_i R(i, j) - x_j sum_k R(j, k), its first row replaced by
// sum x - 1, and its Jacobian.
void EquilibriumSolver::fill_equations(const Eigen::VectorXd& x, bool with_jacobian) {
  const Eigen::VectorXd out = rates_.rowwise().sum();  // the diagonal of the rates is 0
  f_ = rates_.transpose() * x - out.cwiseProduct(x);
  f_(0) = x.sum() - 1.0;
  if (!with_jacobian) return;
  jacobian_ = rates_.transpose();
  jacobian_.diagonal() = -out;
  for (std::size_t k = 0; k < p_->lines.size(); ++k) {
    const RadiativeLine& line = p_->lines[k];
    if (slope_[k] == 0.0) continue;
    const double flow = line.a * (x(line.upper) * (1.0 + line.nbar) -
                                  x(line.lower) * line.g_ratio * line.nbar);
    const double s = flow * slope_[k];
    const double d_upper = -line.tau_per_x * s;                 // d flow / d x_u, through tau
    const double d_lower = line.tau_per_x * line.g_ratio * s;   // d flow / d x_l
    jacobian_(line.upper, line.upper) -= d_upper;
    jacobian_(line.upper, line.lower) -= d_lower;
    jacobian_(line.lower, line.upper) += d_upper;
    jacobian_(line.lower, line.lower) += d_lower;
  }
  jacobian_.row(0).setOnes();
}

bool EquilibriumSolver::stable(const Eigen::VectorXd& a, const Eigen::VectorXd& b) const {
  for (const RadiativeLine& line : p_->lines) {
    if (b(line.upper) < least_upper_population) continue;
    const double la = excitation_log(a(line.upper), a(line.lower), line.g_ratio);
    const double lb = excitation_log(b(line.upper), b(line.lower), line.g_ratio);
    if (!(std::fabs(la - lb) <= tex_tolerance * std::fabs(lb))) return false;
  }
  return true;
}

bool EquilibriumSolver::from(const Eigen::VectorXd& start, int budget, Solution& out) {
  Eigen::VectorXd x = start;
  Eigen::PartialPivLU<Eigen::MatrixXd> lu;
  while (out.iterations < budget) {
    // Newton until its step is small.
    // Newton until its step is small.  Once its steps shrink fast, the
    // factors of the last Jacobian are kept (the chord method) while they
    // still shrink the step tenfold.
    bool small = false;
    bool reuse = false;
    double last_step = std::numeric_limits<double>::infinity();
    while (!small && out.iterations < budget) {
      set_lines(x);
      fill_rates();
      fill_equations(x, !reuse);
      if (!reuse) lu.compute(jacobian_);
      step_ = lu.solve(-f_);
      ++out.iterations;
      if (!step_.allFinite()) {
        out.populations = x;
        return false;
      }
      double lambda = 1.0;
      for (Eigen::Index i = 0; i < n_; ++i)
        if (x(i) > guarded_population && step_(i) < 0.0)
          lambda = std::min(lambda, 0.99 * x(i) / -step_(i));
      x += lambda * step_;
      const double size = step_.cwiseAbs().maxCoeff();
      small = lambda == 1.0 && size <= small_step;
      reuse = lambda == 1.0 && size <= chord_step && size <= 0.1 * last_step;
      last_step = size;
    }
    if (!small) break;
    // Linear solves at the beta of the populations before, to the fixed point.
    for (int k = 0; k < polish_steps && out.iterations < budget; ++k) {
      set_lines(x);
      fill_rates();
      Eigen::VectorXd next;
      stationary_populations(rates_, work_, next);
      ++out.iterations;
      set_lines(next);
      fill_rates();
      const bool done = residual(next) <= residual_tolerance && stable(x, next);
      x = next;
      if (done) {
        out.populations = x;
        out.converged = true;
        return true;
      }
    }
  }
  out.populations = x;
  return false;
}

Solution EquilibriumSolver::solve(const Problem& problem, int budget) {
  p_ = &problem;
  n_ = problem.levels;
  Solution out;
  // The optically thin solution.
  beta_.assign(problem.lines.size(), 1.0);
  fill_rates();
  Eigen::VectorXd thin;
  stationary_populations(rates_, work_, thin);
  ++out.iterations;
  if (from(thin, budget, out)) return out;
  const Eigen::VectorXd last = out.populations;
  // LTE at the kinetic temperature.
  Eigen::VectorXd lte(n_);
  for (Eigen::Index i = 0; i < n_; ++i) {
    const auto k = static_cast<std::size_t>(i);
    lte(i) = problem.weights[k] *
             std::exp(-(problem.energies_k[k] - problem.energies_k[0]) / problem.t_kin);
  }
  lte /= lte.sum();
  if (from(lte, budget, out)) return out;
  // Not converged: the populations of the thin start's last step, kept finite.
  out.populations = last.allFinite() ? last : thin;
  return out;
}

}  // namespace nlte
