// The equilibrium against answers known without it: two levels in the
// thin limit, LTE at a high density, populations far below the ground
// level's, and a budget too small to converge in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lte/line.hpp"
#include "lte/partition.hpp"
#include "molfile/lamda.hpp"
#include "nlte/line_output.hpp"
#include "nlte/problem.hpp"
#include "nlte/stationary.hpp"
#include "nlte_fixtures.hpp"

namespace {

molfile::Molecule read(const std::string& text) {
  molfile::Molecule mol;
  molfile::ReadError err;
  EXPECT_TRUE(molfile::read_lamda_with_collisions(text, mol, err)) << err.line << err.what;
  return mol;
}

struct Solved {
  molfile::Model model;
  nlte::Problem problem;
  nlte::Solution solution;
  nlte::LineOutput line(std::size_t k, const nlte::Cloud& cloud) const {
    const molfile::ModelLine& l = model.lines[k];
    return nlte::line_output(l, problem.lines[k], solution.populations(l.upper - 1),
                             solution.populations(l.lower - 1), cloud.background_k,
                             cloud.width_kms);
  }
};

Solved solve(const std::string& text, const nlte::Cloud& cloud, double density,
             int budget = nlte::default_iteration_budget) {
  Solved s;
  s.model = molfile::model_from_molecule(read(text), molfile::FileKind::lamda);
  std::vector<nlte::PartnerDensity> partners;
  for (const molfile::CollisionPartner& p : s.model.partners) partners.push_back({&p, density});
  s.problem = nlte::make_problem(s.model, partners, cloud);
  nlte::EquilibriumSolver solver;
  s.solution = solver.solve(s.problem, budget);
  return s;
}

// x_u / x_l = (C_lu + A (g_u/g_l) nbar) / (C_ul + A (1 + nbar)) exactly when
// the line is thin (N = 0: beta = 1).
TEST(Equilibrium, TwoLevelsThin) {
  constexpr double h_over_k = 6.62607015e-34 / 1.380649e-23;
  constexpr double c_cm = 2.99792458e10;
  const double nu = 179.87547e9;
  const double de = 6.0 * 6.62607015e-27 * c_cm / 1.380649e-16;  // K
  nlte::Cloud cloud;
  cloud.t_kin = 20;
  cloud.column_cm2 = 0;
  cloud.background_k = 2.73;
  const double nbar = 1.0 / std::expm1(h_over_k * nu / 2.73);
  double tex_low = 0, tex_high = 0;
  for (const double n : {1e2, 1e3, 1e4, 1e5, 1e6}) {
    const Solved s = solve(nlte_test::two_level, cloud, n);
    ASSERT_TRUE(s.solution.converged) << n;
    const double c_ul = n * 2e-10;
    const double c_lu = c_ul * 3.0 * std::exp(-de / 20.0);
    const double want = (c_lu + 1e-4 * 3.0 * nbar) / (c_ul + 1e-4 * (1.0 + nbar));
    const double got = s.solution.populations(1) / s.solution.populations(0);
    EXPECT_NEAR(got, want, 1e-14 * want) << n;
    const double tex = s.line(0, cloud).tex;
    EXPECT_NEAR(tex, h_over_k * nu / std::log(3.0 / want), 1e-12 * tex) << n;
    if (n == 1e2) tex_low = tex;
    if (n == 1e6) tex_high = tex;
  }
  EXPECT_NEAR(tex_low, 2.73, 0.005);
  EXPECT_NEAR(tex_high, 10.55, 0.005);
}

// At n = 1e12 cm-3 collisions rule: T_ex = T_kin, and tau, T_R and W are
// ltemodel's at T_ex = T_kin.
TEST(Equilibrium, LteLimit) {
  for (const nlte::Geometry g : {nlte::Geometry::sphere, nlte::Geometry::lvg, nlte::Geometry::slab}) {
    for (const double column : {1e12, 1e15, 1e17}) {
      nlte::Cloud cloud;
      cloud.t_kin = 25;
      cloud.column_cm2 = column;
      cloud.geometry = g;
      const Solved s = solve(nlte_test::rotor, cloud, 1e12);
      ASSERT_TRUE(s.solution.converged);
      const lte::Partition partition(s.model);
      const lte::PartitionValue q = partition.at(cloud.t_kin);
      for (std::size_t k = 0; k < s.model.lines.size(); ++k) {
        const nlte::LineOutput r = s.line(k, cloud);
        const lte::LineResult want =
            lte::line_at(s.model.lines[k], q, cloud.t_kin, column, {1.0, cloud.background_k});
        EXPECT_NEAR(r.tex, cloud.t_kin, 1e-4 * cloud.t_kin) << k << " N " << column;
        EXPECT_NEAR(r.tau, want.tau, 1e-4 * want.tau) << k << " N " << column;
        EXPECT_NEAR(r.tr_k, want.tr_k, 1e-4 * want.tr_k) << k << " N " << column;
        EXPECT_NEAR(r.w_kkms, want.w_kkms, 1e-4 * want.w_kkms) << k << " N " << column;
        EXPECT_NEAR(r.flux_cgs, want.flux_cgs, 1e-4 * want.flux_cgs) << k << " N " << column;
      }
    }
  }
}

// A chain whose upper levels hold 1e-100 and 1e-200 of the ground's
// molecules: every population to its last digits, none below 0.
TEST(Equilibrium, TinyPopulationsKeepTheirDigits) {
  Eigen::MatrixXd rates = Eigen::MatrixXd::Zero(3, 3);
  rates(0, 1) = 3e-100;  // up
  rates(1, 0) = 3.0;     // down
  rates(1, 2) = 7e-100;
  rates(2, 1) = 7.0;
  Eigen::MatrixXd work;
  Eigen::VectorXd x;
  nlte::stationary_populations(rates, work, x);
  EXPECT_NEAR(x(1) / x(0), 1e-100, 1e-114);
  EXPECT_NEAR(x(2) / x(1), 1e-100, 1e-114);
}

// A budget of one iteration: not converged, every population finite.
TEST(Equilibrium, BudgetTooSmall) {
  nlte::Cloud cloud;
  cloud.t_kin = 25;
  cloud.column_cm2 = 1e16;
  const Solved s = solve(nlte_test::rotor, cloud, 1e3, 1);
  EXPECT_FALSE(s.solution.converged);
  EXPECT_TRUE(s.solution.populations.allFinite());
  const Solved full = solve(nlte_test::rotor, cloud, 1e3);
  EXPECT_TRUE(full.solution.converged);
  EXPECT_GT(full.solution.iterations, 1);
}

// The curve of growth of an inverted line: its series against the
// integral summed directly.
TEST(Equilibrium, GrowthOfAMaser) {
  for (const double tau : {-1e-3, -0.3, -2.0, -10.0}) {
    // (1/sqrt(pi)) integral of (1 - exp(-tau e^-x^2)) dx, by the trapezoid
    // rule, which is exact to rounding for this smooth, fast-falling integrand.
    long double sum = 0;
    const long double h = 1e-3L;
    for (int i = -20000; i <= 20000; ++i) {
      const long double x = i * h;
      sum += -std::expm1(-tau * std::exp(-x * x));
    }
    const double want = static_cast<double>(sum * h / std::sqrt(3.14159265358979323846264338L));
    EXPECT_NEAR(nlte::growth_per_tau(tau) * tau, want, 1e-12 * std::fabs(want)) << tau;
  }
}

}  // namespace
