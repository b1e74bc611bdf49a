// The populations that a set of rates between levels holds steady.
#pragma once

#include <Eigen/Dense>

namespace nlte {

// The populations x (sum 1) with, for every level j,
//   sum_i x_i R(i, j) = x_j sum_k R(j, k)
// where R(i, j) >= 0 is the rate from level i to level j (the diagonal
// is not read).  Solved by state reduction (Grassmann, Taksar and
// Heyman): levels are removed from the last down, their flows passed on
// to the ones left, and the populations built back up from the first.
// Every step adds or multiplies numbers of one sign, so that each
// population, however small (1e-200 of the ground level), comes out with
// a relative error of a few units in the last place, and never below 0.
// A level that has no rate to any level before it (nothing leaves it
// downwards once the levels above are removed) counts as empty.
// `work` is overwritten.
void stationary_populations(const Eigen::MatrixXd& rates, Eigen::MatrixXd& work,
                            Eigen::VectorXd& x);

}  // namespace nlte
