// Statistical equilibrium of a molecule's levels with collisions and
// radiation, the radiation in the escape-probability form:
//
//   for every level i:  sum_j x_j R_ji = x_i sum_j R_ij,   sum_i x_i = 1
//   R = C + radiative rates, for every line u -> l:
//     R_ul = A_ul beta(tau) (1 + nbar),  R_lu = A_ul (g_u / g_l) beta(tau) nbar
//   tau = K (x_l g_u / g_l - x_u),  K = c^3 A_ul N / (8 pi nu^3 sqrt(pi / (4 ln 2)) dv)
//   nbar = 1 / (exp(h nu / k T_bg) - 1)       (0 without a background)
//
// The populations are found at the fixed point, not "once they change
// little": Newton's method on the whole nonlinear system (its Jacobian
// holds the change of beta with tau) from the optically thin solution,
// or else from LTE at the kinetic temperature; then the last steps solve
// the linear equations at the beta of the previous populations by state
// reduction (stationary.hpp), which gives every population to its last
// digits, until
//   - the residual of every level's equation is at most 1e-10 of the
//     largest rate term x_j R_ji, and
//   - the excitation temperature of every line whose upper level holds
//     at least 1e-10 of the molecules changes by at most 1e-9 of itself.
// A model that does not get there within its budget of iterations is
// returned as not converged.
#pragma once

#include <vector>

#include <Eigen/Dense>

#include "nlte/escape.hpp"

namespace nlte {

struct RadiativeLine {
  int upper = 0, lower = 0;  // 0-based levels
  double a = 0;              // s^-1
  double g_ratio = 1;        // g_u / g_l
  double tau_per_x = 0;      // K above: tau = K (x_l g_u / g_l - x_u)
  double nbar = 0;           // the background's photon occupation at the line
};

struct Problem {
  int levels = 0;
  std::vector<double> weights;      // g, per level
  std::vector<double> energies_k;   // E / k, per level
  std::vector<RadiativeLine> lines;
  std::vector<double> collisions;   // levels x levels, rate i -> j at [i * levels + j], s^-1
  double t_kin = 0;                 // K: where LTE starts
  Geometry geometry = Geometry::sphere;
};

// Most iterations a model may take (each a linear solve), from both
// starting points together.
inline constexpr int default_iteration_budget = 200;

struct Solution {
  Eigen::VectorXd populations;  // fractional, sum 1
  int iterations = 0;
  bool converged = false;
};

// The equilibrium of `problem`.  `solver_state` may be reused from one
// call to the next (it holds the work space).
class EquilibriumSolver {
 public:
  Solution solve(const Problem& problem, int budget = default_iteration_budget);

 private:
  bool from(const Eigen::VectorXd& start, int budget, Solution& out);
  void set_lines(const Eigen::VectorXd& x);
  void fill_rates();
  double residual(const Eigen::VectorXd& x);
  void fill_equations(const Eigen::VectorXd& x, bool with_jacobian);
  bool stable(const Eigen::VectorXd& a, const Eigen::VectorXd& b) const;

  const Problem* p_ = nullptr;
  Eigen::Index n_ = 0;
  std::vector<double> beta_, slope_;
  Eigen::MatrixXd rates_, work_, jacobian_, terms_;
  Eigen::VectorXd f_, step_;
};

// ln(x_l g_u / (x_u g_l)): h nu / k T_ex over it is the excitation
// temperature (negative for an inversion; +infinity for x_u = 0).
double excitation_log(double x_u, double x_l, double g_ratio);

}  // namespace nlte
