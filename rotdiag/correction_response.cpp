/*
 * Recomputes the covariance of a fitted line whose points carry corrections that themselves depend
 * on that line. It builds the matrix taking data changes to line changes, measures numerically how
 * the corrections answer to the line, and combines the two.
 */
#include "rotdiag/correction_response.hpp"

#include <Eigen/Dense>

#include <cmath>

#include "rotdiag/diagram_corrections.hpp"

namespace rotdiag {

namespace {

// The corrections of every used line at the line (a, b).
Eigen::VectorXd corrections(const Problem& p, std::span<const std::size_t> used, double a,
                            double b, bool opacity) {
  // The slope must not be zero, and only a negative one gives a positive temperature.
  const double t = -1.0 / b;
  const lte::PartitionValue q = p.partition->at(t);
  const double ln_n = a + q.ln_q;
  Eigen::VectorXd f(static_cast<Eigen::Index>(used.size()));
  for (std::size_t k = 0; k < used.size(); ++k)
    f[static_cast<Eigen::Index>(k)] = diagram_correction(p, used[k], ln_n, t, q, opacity).ln_factor;
  return f;
}

}  // namespace

StraightLine with_correction_response(const Problem& p, std::span<const std::size_t> used,
                                      std::span<const double> x,
                                      std::span<const double> weight_sigma,
                                      const StraightLine& line, bool opacity) {
  const auto n = static_cast<Eigen::Index>(used.size());
  Eigen::MatrixXd design(n, 2);
  Eigen::VectorXd weight(n), measured(n);
  for (Eigen::Index k = 0; k < n; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    design(k, 0) = 1.0;
    design(k, 1) = x[uk];
    weight[k] = 1.0 / (weight_sigma[uk] * weight_sigma[uk]);
    // x and weight_sigma are indexed by position within used, but p.lines by the line's own
    // number.
    const Measurement& m = p.lines[used[uk]];
    // The relative error is the first-order error of ln W: 0.5 on 10 gives 0.05. It may differ
    // from the sigma that sets the weight.
    measured[k] = m.sigma_kkms / m.w_kkms;
  }
  // A = (X^T W X)^-1 X^T W.
  const Eigen::MatrixXd xtw = design.transpose() * weight.asDiagonal();
  const Eigen::MatrixXd fit = (xtw * design).ldlt().solve(xtw);

  // D by central differences.
  Eigen::MatrixXd response(n, 2);
  const double ha = 1e-6;
  // Scaled to the slope, so the step cannot change its sign. At -0.01 it is 1e-8, which moves T =
  // 100 by about 1e-4.
  const double hb = 1e-6 * std::fabs(line.slope);
  response.col(0) = (corrections(p, used, line.intercept + ha, line.slope, opacity) -
                     corrections(p, used, line.intercept - ha, line.slope, opacity)) /
                    (2.0 * ha);
  response.col(1) = (corrections(p, used, line.intercept, line.slope + hb, opacity) -
                     corrections(p, used, line.intercept, line.slope - hb, opacity)) /
                    (2.0 * hb);

  // A data change moves the line, which moves the corrections, which move the line again.
  // Inverting I - A D sums that whole chain.
  const Eigen::Matrix2d m = Eigen::Matrix2d::Identity() - fit * response;
  const Eigen::MatrixXd moved = m.inverse() * fit;  // d(a, b) / d(ln W)
  const Eigen::Matrix2d cov =
      moved * measured.cwiseProduct(measured).asDiagonal() * moved.transpose();
  StraightLine out = line;
  out.var_intercept = cov(0, 0);
  out.cov = cov(0, 1);
  out.var_slope = cov(1, 1);
  return out;
}

}  // namespace rotdiag
