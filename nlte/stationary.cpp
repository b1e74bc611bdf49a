/*
 * Finds the steady populations in two sweeps over one shared matrix: the first removes levels from
 * the last down and leaves in the columns the shares from which the second rebuilds x, starting at
 * level 0.
 */
#include "nlte/stationary.hpp"

namespace nlte {

void stationary_populations(const Eigen::MatrixXd& rates, Eigen::MatrixXd& work,
                            Eigen::VectorXd& x) {
  const Eigen::Index n = rates.rows();
  work = rates;
  x.resize(n);
  for (Eigen::Index k = n - 1; k >= 1; --k) {
    double out = 0.0;
    for (Eigen::Index j = 0; j < k; ++j) out += work(k, j);
    // Also taken when out is NaN; the zeroed column makes x(k) 0.
    if (!(out > 0.0)) {
      for (Eigen::Index i = 0; i < k; ++i) work(i, k) = 0.0;
      continue;
    }
    for (Eigen::Index i = 0; i < k; ++i) work(i, k) /= out;
    for (Eigen::Index j = 0; j < k; ++j) {
      const double through = work(k, j);
      if (through == 0.0) continue;
      for (Eigen::Index i = 0; i < k; ++i) work(i, j) += work(i, k) * through;
    }
  }
  x(0) = 1.0;
  for (Eigen::Index j = 1; j < n; ++j) {
    double sum = 0.0;
    for (Eigen::Index i = 0; i < j; ++i) sum += x(i) * work(i, j);
    x(j) = sum;
  }
  x /= x.sum();
}

}  // namespace nlte
