/*
 * Works out, in logs, what to add to a row's measured point at a trial N and T, and then forms the
 * point. diagram_ordinate() takes the result of diagram_correction() for the same row; both branch
 * on the row's group, because ln_factor means something else for a window.
 */
#include "rotdiag/diagram_corrections.hpp"

#include <cmath>

#include "lte/line.hpp"
#include "lte/opacity_correction.hpp"
#include "lte/thin_column.hpp"
#include "rotdiag/group_model.hpp"

namespace rotdiag {

namespace {

Correction window_correction(const Problem& p, const Group& g, double ln_n, double t_k,
                             const lte::PartitionValue& q, bool opacity) {
  const GroupTerms terms = group_terms(p, g, t_k);
  Correction c;
  c.eu_k = terms.eu_k;
  c.ln_factor = -terms.ln_sum;
  if (opacity && t_k > 0.0) {
    const lte::WindowIntegral exact = group_w(p, g, std::exp(ln_n), t_k, q);
    // Thin W over exact W, in logs: with 12 against 10 K km/s, ln 1.2 = 0.18 is added.
    c.ln_factor += group_ln_thin_w(p, g, ln_n, t_k, q) - std::log(exact.w_kkms);
    c.response = exact.dw_dln_column / exact.w_kkms;
  }
  return c;
}

}  // namespace

Correction diagram_correction(const Problem& p, std::size_t i, double ln_n, double t_k,
                              const lte::PartitionValue& q, bool opacity) {
  if (p.lines[i].group) return window_correction(p, *p.lines[i].group, ln_n, t_k, q, opacity);
  const molfile::ModelLine& line = p.line(i);
  Correction c;
  c.eu_k = line.eu_k;
  // Comes before the opacity step, so an ln_n still unknown on the first pass is not read.
  if (!(t_k > 0.0)) return c;
  c.ln_factor = std::log(lte::background_factor(line.freq_hz, t_k, p.background_k));
  if (opacity) {
    const double ln_tau = lte::ln_peak_tau(line, std::exp(ln_n), t_k, q, p.width_kms);
    c.ln_factor += std::log(lte::opacity_correction_ln(ln_tau));
    c.response = lte::growth_log_slope(ln_tau);
  }
  return c;
}

double diagram_ordinate(const Problem& p, std::size_t i, double w_kkms, const Correction& c) {
  if (p.lines[i].group) return std::log(w_kkms) + c.ln_factor;
  const molfile::ModelLine& ml = p.line(i);
  // The thin column is taken with no background (0.0), since ln_factor already holds that factor
  // and it would count twice.
  return std::log(lte::thin_upper_column(ml, w_kkms, 1.0, 0.0)) + c.ln_factor - std::log(ml.gu);
}

}  // namespace rotdiag
