/*
 * Fits the diagram in passes: each one corrects the points with the last T and ln N, fits a
 * straight line, and reads a new T and ln N from its slope and intercept. After the last pass the
 * line's covariance is carried to ln N and T, and describe_lines() fills in the model values of
 * the rows. A refusal returns early with a status and a sentence, before those values are set. Two
 * indices are in use: k counts the used rows, i the rows of p.lines and f.lines.
 */
#include "rotdiag/diagram_fit.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "cmdline/number_text.hpp"
#include "lte/line.hpp"
#include "lte/thin_column.hpp"
#include "rotdiag/carry_uncertainty.hpp"
#include "rotdiag/correction_response.hpp"
#include "rotdiag/diagram_corrections.hpp"
#include "rotdiag/group_model.hpp"
#include "rotdiag/straight_line_fit.hpp"

namespace rotdiag {

namespace {

std::string number(double v) {
  std::string s;
  cmdline::append_significant(s, v, 4);
  return s;
}

// Keeps what the fit already holds, such as the pass count and the points of the last pass.
Fit refused(Fit f, FitStatus status, std::string why) {
  f.status = status;
  f.why = std::move(why);
  return f;
}

// Each line's place against the fitted N and T (problem.width_kms known:
// its optical depth and the model's W too).
void describe_lines(const Problem& p, const StraightLine& line, double sigma_scatter, Fit& f) {
  const double column = std::exp(f.ln_n);
  const lte::PartitionValue q = p.partition->at(f.t_k);
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const molfile::ModelLine& ml = p.line(i);
    const Group* group = p.lines[i].group.get();
    LineFit& lf = f.lines[i];
    // Opacity is off here, so for a window ln_factor is -ln S(T) alone, which the thin branch
    // below relies on.
    const Correction at_fit = diagram_correction(p, i, f.ln_n, f.t_k, q, false);
    lf.eu_k = at_fit.eu_k;
    lf.model_y = line.intercept + line.slope * lf.eu_k;
    if (lf.used) {
      // Without given sigmas the scatter becomes the common error bar and replaces what the loop
      // stored.
      if (!p.with_sigma) lf.sigma_y = sigma_scatter;
      // A scatter of 0, when the points lie exactly on the line, gives a residual of 0 instead of
      // a division by zero.
      lf.residual = lf.sigma_y > 0.0 ? (lf.y - lf.model_y) / lf.sigma_y : 0.0;
    }
    if (group != nullptr) {
      // A window's thin W is exp(model_y + ln S(T)) (group_model.hpp).
      if (p.width_kms > 0.0) {
        lf.tau = group_peak_tau(p, *group, column, f.t_k, q);
        lf.w_model = group_w(p, *group, column, f.t_k, q).w_kkms;
      } else {
        lf.w_model = std::exp(lf.model_y - at_fit.ln_factor);
      }
    } else if (p.width_kms > 0.0) {
      const lte::LineResult r = lte::line_at(ml, q, f.t_k, column, {p.width_kms, p.background_k});
      lf.tau = r.tau;
      lf.w_model = r.w_kkms;
    } else {
      // The W of a thin line with the fitted N_u: the thin formula turned round.
      lf.w_model = std::exp(lf.model_y - std::log(lte::thin_upper_column(ml, 1.0, f.t_k,
                                                                          p.background_k))) *
                   ml.gu;
    }
  }
}

}  // namespace

Fit fit_diagram(const Problem& p, Method method) {
  Fit f;
  f.method = method;
  f.lines.resize(p.lines.size());
  const bool correct = method == Method::opacity;
  const bool iterate = correct || p.background_k > 0.0;

  std::vector<std::size_t> used;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    if (p.lines[i].w_kkms > 0.0) {
      used.push_back(i);
      f.lines[i].used = true;
    }
  }
  f.used = used.size();
  // Two points fix a line and leave no degree of freedom, so without given sigmas a third is
  // needed to have a scatter to take the uncertainty from.
  const std::size_t least = p.with_sigma ? 2 : 3;
  if (used.size() < least)
    return refused(std::move(f), FitStatus::unfittable,
                   "too few lines with W above 0 for a diagram: " + std::to_string(used.size()) +
                       " (at least " + std::to_string(least) +
                       (p.with_sigma ? " with sigma_kkms)" : " without sigma_kkms)"));

  std::vector<double> x(used.size()), y(used.size()), sigma(used.size());

  StraightLine line;
  // Both are NaN until the first pass ends; that pass hands diagram_correction() a temperature of
  // 0, so neither is used.
  double t = not_known;
  double ln_n = not_known;
  for (int pass = 1;; ++pass) {
    const lte::PartitionValue q = pass > 1 ? p.partition->at(t) : lte::PartitionValue{};
    for (std::size_t k = 0; k < used.size(); ++k) {
      const std::size_t i = used[k];
      const Measurement& m = p.lines[i];
      // The first pass knows no T: no background factor, no correction
      // (a window: its weights as T grows without end).
      const Correction c = diagram_correction(p, i, ln_n, pass > 1 ? t : 0.0, q, correct);
      x[k] = c.eu_k;
      y[k] = diagram_ordinate(p, i, m.w_kkms, c);
      // The relative error of W, widened as the line saturates: W = 10, sigma = 1 and a response
      // of 0.5 give 0.1 / 0.5 = 0.2.
      sigma[k] = m.sigma_kkms / m.w_kkms / c.response;
      f.lines[i].y = y[k];
      f.lines[i].sigma_y = sigma[k];
    }
    // Each refusal for its own reason: a value that cannot be formed
    // names its row; equal energies are said only when they are equal.
    for (std::size_t k = 0; k < used.size(); ++k) {
      // Without given sigmas these values do not enter the fit, so they may be NaN here.
      const bool weighted = p.with_sigma;
      if (std::isfinite(y[k]) && (!weighted || (std::isfinite(sigma[k]) && sigma[k] > 0.0)))
        continue;
      return refused(std::move(f), FitStatus::unfittable,
                     "row " + std::to_string(p.lines[used[k]].row) + ": " +
                         (std::isfinite(y[k]) ? "the uncertainty of ln(N_u/g_u) is " +
                                                    number(sigma[k]) + ", not a finite number above 0"
                                              : "ln(N_u/g_u) cannot be formed (" + number(y[k]) +
                                                    ")") +
                         (pass > 1 ? " at T = " + number(t) + " K" : std::string()));
    }
    // With a single energy the points stand on a vertical line and the slope has no value.
    bool one_energy = true;
    for (const double e : x) one_energy = one_energy && e == x.front();
    if (one_energy)
      return refused(std::move(f), FitStatus::unfittable,
                     "all the lines have the same upper energy: no temperature can be fitted");
    if (!fit_straight_line(x, y, p.with_sigma ? std::span<const double>(sigma)
                                              : std::span<const double>(),
                           line) ||
        !std::isfinite(line.slope) || !std::isfinite(line.intercept))
      return refused(std::move(f), FitStatus::unfittable,
                     "no straight line can be fitted to ln(N_u/g_u) against E_u: the weights "
                     "1/sigma^2 of the lines lie beyond the range of numbers");
    f.iterations = pass;
    // The test refuses a slope of 0 as well, which would make T infinite.
    if (!(line.slope < 0.0))
      return refused(std::move(f), FitStatus::no_temperature,
                     "the fitted slope of ln(N_u/g_u) against E_u is " + number(line.slope) +
                         " per K, not below 0: no positive temperature fits");
    // The slope is -1/T, so -0.02 per K gives 50 K. The intercept is ln(N/Q), so ln N needs ln Q
    // at this new T, not at the one the pass began with.
    const double t_new = -1.0 / line.slope;
    const double ln_n_new = line.intercept + p.partition->at(t_new).ln_q;
    // At T = T_bg the background factor divides by zero and below it turns negative, so the next
    // pass could not take its log.
    if (p.background_k > 0.0 && t_new <= p.background_k)
      return refused(std::move(f), FitStatus::no_temperature,
                     "the fitted temperature, " + number(t_new) +
                         " K, is not above the background's " + number(p.background_k) +
                         " K: lines in emission cannot come from it");
    if (!std::isfinite(t_new) || !std::isfinite(ln_n_new))
      return refused(std::move(f), FitStatus::not_converged,
                     "the iteration ran away after " + std::to_string(pass) + " passes");
    // T and ln N both have to hold still, and pass 1 has nothing to compare with. At 50 K the step
    // allowed in T is 5e-11 K.
    const bool settled = pass > 1 && std::fabs(t_new - t) <= diagram_tolerance * t_new &&
                         std::fabs(ln_n_new - ln_n) <= diagram_tolerance;
    // Taken before t is overwritten, for the message below.
    const double t_step = std::fabs(t_new - t);
    t = t_new;
    ln_n = ln_n_new;
    if (!iterate || settled) break;
    if (pass == max_diagram_passes) {
      // The last T and ln N go back with the refusal, but no covariance does.
      f.t_k = t;
      f.ln_n = ln_n;
      return refused(std::move(f), FitStatus::not_converged,
                     "the iteration has not settled after " + std::to_string(pass) +
                         " passes (T still moves by " + number(t_step) + " K a pass)");
    }
  }
  f.converged = true;
  f.t_k = t;
  f.ln_n = ln_n;
  // The corrections answer N and T in turn: with sigma_W, the covariance
  // takes that in (correction_response.hpp).
  if (correct && p.with_sigma) line = with_correction_response(p, used, x, sigma, line, true);
  // Has to follow the replacement above, because it reads the line's covariance; ln_q_slope()
  // brings in how Q changes with T.
  const TemperatureColumnCovariance c =
      carry_uncertainty(line, t, ln_q_slope(*p.partition, t));
  f.var_ln_n = c.var_ln_n;
  f.cov_ln_n_t = c.cov;
  f.var_t = c.var_t;
  f.chi2 = line.chi2;
  f.dof = line.dof;
  f.scaled = line.scaled;
  // The scatter is sqrt(chi2/dof): with equal weights, chi2 = 0.08 over 2 degrees of freedom gives
  // 0.2 in ln(N_u/g_u).
  describe_lines(p, line, line.dof > 0 ? std::sqrt(line.chi2 / static_cast<double>(line.dof)) : 0.0,
                 f);
  return f;
}

}  // namespace rotdiag
