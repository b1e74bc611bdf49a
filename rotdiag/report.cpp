/*
 * Puts a finished fit into words: one line with the answer, and a list of notes on how it was
 * reached and how far its uncertainties go. It fits nothing itself; the numbers come from the Fit,
 * Problem and optional MonteCarlo that a Report points to. The fit and the problem are used
 * without a test and must be set, while a null Monte Carlo result just drops its note.
 */
#include "rotdiag/report.hpp"

#include <cmath>

#include "cmdline/number_text.hpp"
#include "cmdline/uncertain_number.hpp"

namespace rotdiag {

using cmdline::Powers;
using cmdline::two_digits;
using cmdline::scaled_with_uncertainty;
using cmdline::with_uncertainty;

namespace {

std::string significant(double v, int digits) {
  std::string s;
  // Adding 0.0 turns a negative zero into a plain one, so no "-0" is printed; other values are
  // unchanged.
  cmdline::append_significant(s, v + 0.0, digits);
  return s;
}

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v + 0.0);
  return s;
}

std::string lines_word(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " line" : " lines");
}

}  // namespace

double Report::n_cm2() const { return std::exp(fit->ln_n); }
// The fit carries the variance of ln N, and to first order the sigma of N is N times that of ln N.
// With N = 1e13 and a variance of 0.04 it is 2e12.
double Report::n_sigma_cm2() const { return n_cm2() * std::sqrt(fit->var_ln_n); }
double Report::t_sigma_k() const { return std::sqrt(fit->var_t); }

std::string answer_line(const Report& r) {
  const Fit& f = *r.fit;
  return "T = " + with_uncertainty(f.t_k, r.t_sigma_k()) + " K, N = " +
         scaled_with_uncertainty(r.n_cm2(), r.n_sigma_cm2(), Powers::unicode) +
         " cm⁻², χ²_red = " + two_digits(f.chi2_red()) + " (" + lines_word(f.used) +
         ", method " + std::string(method_name(f.method)) + ")";
}

std::vector<std::string> fit_notes(const Report& r) {
  const Problem& p = *r.problem;
  const Fit& f = *r.fit;
  std::vector<std::string> notes;
  // The order of the notes is the order in which they are added: uncertainties, method, windows,
  // spread of N, lines left out, Monte Carlo.
  if (f.scaled) {
    notes.push_back("Uncertainties: no sigma_kkms given, so the lines have equal weights and "
                    "the covariance is scaled by χ²/(n − 2) = " +
                    two_digits(f.chi2_red()) + ": the scatter about the fit stands for σ.");
  } else {
    notes.push_back("Uncertainties: 1σ, from the covariance of the fit weighted by the "
                    "measured sigma_kkms, as it stands (not scaled by χ²_red).");
  }
  // Shared by the notes of all three methods, so it is built ahead of the switch.
  const std::string background =
      p.background_k > 0.0 ? "T_bg = " + shortest(p.background_k) + " K" : "no background";
  switch (f.method) {
    case Method::diagram:
      notes.push_back(
          "Diagram: N_u from the thin formula, " + background +
          (p.background_k > 0.0
               ? ", its factor J(T)/(J(T) − J(T_bg)) iterated with T (" +
                     std::to_string(f.iterations) + " passes)"
               : "") +
          "; N's σ includes how Q changes with T" +
          (p.background_k > 0.0 ? ", not how the background factor does." : "."));
      break;
    case Method::opacity: {
      // Finds the most opaque line among those used. If none has an opacity above 0, the index
      // stays 0 and the note names the first row with a largest value of 0. The index is taken
      // from the fit's lines and used on the problem's, so both must be in the same order.
      double largest = 0.0;
      std::size_t at = 0;
      for (std::size_t i = 0; i < f.lines.size(); ++i)
        if (f.lines[i].used && f.lines[i].tau > largest) {
          largest = f.lines[i].tau;
          at = i;
        }
      notes.push_back("Opacity: each N_u corrected by C_τ = τ₀/G(τ₀) for a Gaussian line "
                      "of FWHM " + shortest(p.width_kms) + " km/s, " + background +
                      "; converged after " + std::to_string(f.iterations) +
                      " passes (largest τ₀ " + significant(largest, 3) + ", line \"" +
                      p.line(at).label + "\"). " +
                      (f.scaled ? "The scatter of the corrected points stands for their σ."
                                : "The covariance takes in how the corrections change with N "
                                  "and T.") +
                      " N's σ includes how Q changes with T.");
      break;
    }
    case Method::lte:
      notes.push_back("LTE fit: W of each line from the exact model (Gaussian line of FWHM " +
                      shortest(p.width_kms) + " km/s, " + background +
                      ") fitted by Levenberg-Marquardt (Eigen), " +
                      std::to_string(f.iterations) +
                      " iterations from the diagram's answer; covariance (JᵀJ)⁻¹ at the "
                      "minimum.");
      break;
  }
  // Only rows that carry a group are windows, and the note is left out when there are none. Its
  // wording follows the method, as each models a window differently.
  std::size_t windows = 0;
  for (const Measurement& m : p.lines) if (m.group) ++windows;
  if (windows > 0) {
    const std::string how =
        f.method == Method::diagram
            ? "its lines' thin W summed, one point at their weighted E_u (each line's share of "
              "the thin W its weight)"
            : f.method == Method::opacity
                  ? "one point at its lines' weighted E_u, corrected by their summed thin W over "
                    "the exact W of their added opacities"
                  : "the brightness of its lines' added opacities integrated over the window "
                    "(velocity in the radio convention)";
    notes.push_back("Windows: " + std::to_string(windows) + (windows == 1 ? " row" : " rows") +
                    " naming a window of frequencies, each modelled as " + how + "; τ₀ is its "
                    "strongest line's.");
  }
  // The fit's sigma is symmetric in ln N, hence lopsided in N. With N = 1e13 and a sigma of 0.5
  // the bounds are 6.1e12 and 1.6e13, while the answer line gives 1e13 ± 5e12. Up to 0.1 the two
  // nearly agree and no note is added.
  const double sigma_ln_n = std::sqrt(f.var_ln_n);
  if (sigma_ln_n > 0.1)
    notes.push_back("σ(ln N) = " + significant(sigma_ln_n, 2) + ": N lies between " +
                    significant(std::exp(f.ln_n - sigma_ln_n), 2) + " and " +
                    significant(std::exp(f.ln_n + sigma_ln_n), 2) +
                    " cm⁻² (1σ), more than the symmetric ± shows.");
  std::size_t left_out = 0;
  for (const LineFit& lf : f.lines) left_out += lf.used ? 0 : 1;
  if (left_out > 0)
    notes.push_back(lines_word(left_out) + " with W ≤ 0 left out of the diagram.");
  if (r.monte_carlo != nullptr) notes.push_back(monte_carlo_note(*r.monte_carlo));
  return notes;
}

std::string monte_carlo_note(const MonteCarlo& mc) {
  std::string s = "Monte Carlo: " + std::to_string(mc.draws) + " redraws of W";
  // The brackets appear only if some redraws were lost, and the comma only if both kinds were, as
  // in "(3 left out for a W ≤ 0, 2 whose fit failed)".
  if (mc.left_out > 0 || mc.failed > 0) {
    s += " (";
    if (mc.left_out > 0) s += std::to_string(mc.left_out) + " left out for a W ≤ 0";
    if (mc.left_out > 0 && mc.failed > 0) s += ", ";
    if (mc.failed > 0) s += std::to_string(mc.failed) + " whose fit failed";
    s += ")";
  }
  // With no redraw fitted the percentiles are still NaN, so the note ends before they would be
  // printed.
  if (mc.fitted() == 0) return s + ": none could be fitted.";
  s += ": T = " + significant(mc.t_k[0], 4) + " / " + significant(mc.t_k[1], 4) + " / " +
       significant(mc.t_k[2], 4) + " K, N = " + significant(mc.n_cm2[0], 4) + " / " +
       significant(mc.n_cm2[1], 4) + " / " + significant(mc.n_cm2[2], 4) +
       " cm⁻² (16th / 50th / 84th percentiles).";
  return s;
}

}  // namespace rotdiag
