/*
 * Models a window in two forms. group_terms() boils the thin lines down to one energy and one ln
 * S, which group_ln_thin_w() turns back into a W, while group_w() and group_peak_tau() take
 * opacity into account and need the line width.
 */
#include "rotdiag/group_model.hpp"

#include <cmath>
#include <limits>

#include "lte/line.hpp"
#include "lte/thin_column.hpp"

namespace rotdiag {

GroupTerms group_terms(const Problem& p, const Group& g, double t_k) {
  const bool first_pass = !(t_k > 0.0);
  // a_l = ln(m_l g_l / u_l) - E_l/T, shifted by the largest before exp().
  constexpr double none = -std::numeric_limits<double>::infinity();
  double top = none;
  // A line that adds nothing keeps -infinity, and the second loop skips it.
  std::vector<double> a(g.lines.size(), none);
  for (std::size_t k = 0; k < g.lines.size(); ++k) {
    const molfile::ModelLine& l = p.model->lines[g.lines[k]];
    if (!(g.measure[k] > 0.0) || !(l.a > 0.0)) continue;
    const double per_w = first_pass ? lte::thin_upper_column(l, 1.0, 1.0, 0.0)
                                    : lte::thin_upper_column(l, 1.0, t_k, p.background_k);
    a[k] = std::log(g.measure[k] * l.gu / per_w) - (first_pass ? 0.0 : l.eu_k / t_k);
    if (a[k] > top) top = a[k];
  }
  double sum = 0.0, energy = 0.0;
  for (std::size_t k = 0; k < g.lines.size(); ++k) {
    if (a[k] == none) continue;
    // The largest weight becomes 1, so the sum cannot underflow to 0: terms of -1000 and -1001
    // turn into 1 and 0.37.
    const double w = std::exp(a[k] - top);
    sum += w;
    energy += w * p.model->lines[g.lines[k]].eu_k;
  }
  GroupTerms terms;
  // If no line contributes this is 0/0 = NaN, and fit_diagram() refuses a used row that has it.
  terms.eu_k = energy / sum;
  terms.ln_sum = top + std::log(sum) + (first_pass ? 0.0 : terms.eu_k / t_k);
  return terms;
}

double group_ln_thin_w(const Problem& p, const Group& g, double ln_n, double t_k,
                       const lte::PartitionValue& q) {
  const GroupTerms terms = group_terms(p, g, t_k);
  return ln_n - q.ln_q - terms.eu_k / t_k + terms.ln_sum;
}

lte::WindowIntegral group_w(const Problem& p, const Group& g, double column, double t_k,
                            const lte::PartitionValue& q) {
  return lte::window_integral(*p.model, g.lines, q, t_k, column, p.width_kms, p.background_k,
                              g.window);
}

double group_peak_tau(const Problem& p, const Group& g, double column, double t_k,
                      const lte::PartitionValue& q) {
  // Stays 0 when no line centre lies in the window.
  double most = 0.0;
  for (const std::size_t i : g.lines) {
    const molfile::ModelLine& l = p.model->lines[i];
    if (l.freq_hz < g.window.lo_hz || l.freq_hz > g.window.hi_hz) continue;  // a wing
    const double tau = std::exp(lte::ln_peak_tau(l, column, t_k, q, p.width_kms));
    if (tau > most) most = tau;
  }
  return most;
}

}  // namespace rotdiag
