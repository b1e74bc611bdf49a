/*
 * Writes the report as a list of lines, from what was fitted down to the verdict. Value, sigma,
 * bound flag, percentile and correlation row of a parameter are all found by its index in the free
 * set, so these arrays must run in one order. The report's `fit` and `free` pointers must be set;
 * `monte_carlo` may be null, which leaves its block out. The small helpers do the number
 * formatting and the column alignment.
 */
#include "ltefit/text_output.hpp"

#include <algorithm>
#include <cmath>

#include "cmdline/number_text.hpp"
#include "cmdline/uncertain_number.hpp"

namespace ltefit {

namespace {

// Adding 0.0 turns a negative zero into 0; the same is done at the other places that print numbers
// directly.
std::string significant(double v, int digits = 4) {
  std::string s;
  cmdline::append_significant(s, v + 0.0, digits);
  return s;
}

std::string padded(std::string s, std::size_t width) {
  // Width in characters, not bytes: the superscripts and ± are two or
  // three bytes each.
  std::size_t chars = 0;
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx and are not counted,
  // so "±", two bytes, counts as one. A text already wider than the column is returned uncut.
  for (const char c : s) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (chars < width) s.append(width - chars, ' ');
  return s;
}

std::string value_text(const fit::BoundedParameter& p, double value, double sigma) {
  // Without a finite sigma there is no uncertainty to set the number of digits, so the value
  // stands alone with six.
  if (!std::isfinite(sigma)) return significant(value, 6);
  return p.log ? cmdline::scaled_with_uncertainty(value, sigma, cmdline::Powers::unicode)
               : cmdline::with_uncertainty(value, sigma);
}

}  // namespace

std::vector<std::string> text_report(const Report& r) {
  const fit::FitOutcome& f = *r.fit;
  const std::vector<fit::BoundedParameter>& ps = r.free->parameters;
  std::vector<std::string> out;
  out.push_back("model: " + r.model_path + "; observed: " + r.observed_path);
  std::string channels = "channels fitted: " + std::to_string(f.channels) + " of " +
                         std::to_string(r.observed_channels);
  if (!r.windows.empty()) {
    channels += " (windows";
    for (const Window& w : r.windows) channels += " " + w.text;
    channels += ")";
  }
  out.push_back(channels + "; free parameters: " + std::to_string(ps.size()));
  if (r.rms_estimated)
    out.push_back("noise: " + significant(r.rms_k, 3) + " K per channel, estimated from the " +
                  std::to_string(r.noise_channels) +
                  " channels where the fitted model stays below 1e-3 of its peak");
  else
    out.push_back("noise: " + significant(r.rms_k, 3) + " K per channel (--rms)");
  out.push_back("");

  // 9 is the length of the heading "parameter", so the column fits the heading even when the names
  // are shorter.
  std::size_t width = 9;
  for (const fit::BoundedParameter& p : ps) width = std::max(width, p.name.size());
  out.push_back(padded("parameter", width + 2) + padded("value", 30) + "bounds");
  for (std::size_t j = 0; j < ps.size(); ++j) {
    const fit::BoundedParameter& p = ps[j];
    std::string line = padded(p.name, width + 2);
    std::string value = value_text(p, f.values[j], f.sigma[j]) + " " + p.unit;
    // Wrapped after the unit is added, so that the unit falls inside the brackets, and before
    // padding, so that the bounds stay aligned where the text fits in 30 characters.
    if (f.unconstrained[j]) value = std::string("unconstrained (").append(value).append(")");
    line += padded(value, 30);
    std::string lo, hi;
    cmdline::append_shortest(lo, p.min + 0.0);
    cmdline::append_shortest(hi, p.max + 0.0);
    line.append("[").append(lo).append(", ").append(hi).append("]");
    if (f.bounds[j] == fit::BoundHit::lower) line += "  at its min";
    if (f.bounds[j] == fit::BoundHit::upper) line += "  at its max";
    out.push_back(line);
  }
  for (const std::string& t : r.tied) out.push_back("tied: " + t);
  if (r.monte_carlo) {
    const fit::MonteCarlo& mc = *r.monte_carlo;
    out.push_back("");
    out.push_back("Monte Carlo: " + std::to_string(mc.draws) + " refits of the model plus noise, " +
                  std::to_string(mc.failed) + " not converged; 16th, 50th, 84th percentiles and "
                  "standard deviation:");
    for (std::size_t j = 0; j < ps.size(); ++j) {
      // Holds the percentiles in rising order: 16th, 50th, 84th.
      const auto& q = mc.percentiles[j];
      out.push_back("  " + padded(ps[j].name, width) + "  " + significant(q[0]) + ", " +
                    significant(q[1]) + ", " + significant(q[2]) + "; " +
                    significant(mc.scatter[j], 2) + " " + ps[j].unit);
    }
  }
  // A lone parameter correlates only with itself, and an empty matrix has nothing to print; both
  // leave the block out.
  if (f.correlation.size() > 0 && ps.size() > 1) {
    out.push_back("");
    out.push_back("correlation:");
    for (std::size_t a = 0; a < ps.size(); ++a) {
      std::string line = "  " + padded(ps[a].name, width);
      // The matrix is symmetric, so the lower triangle with its diagonal says it all: row a has a
      // + 1 numbers.
      for (std::size_t b = 0; b <= a; ++b) {
        std::string v;
        cmdline::append_fixed(v, f.correlation(static_cast<Eigen::Index>(a),
                                               static_cast<Eigen::Index>(b)) + 0.0, 3);
        // A correlation of -0.0002 is written as no correlation, not "-0.000".
        if (v.find_first_not_of("-0.") == std::string::npos && v[0] == '-') v.erase(0, 1);
        // Right-aligns each number in 8 columns: "0.500" gets 3 blanks before it, "-0.500" gets 2.
        // A text of 8 or more still gets 2, so that neighbours never touch.
        line.append(v.size() < 8 ? 8 - v.size() : 2, ' ');
        line.append(v);
      }
      out.push_back(line);
    }
  }
  out.push_back("");
  std::string chi = "chi2_red: " + significant(f.chi2_red()) + " (chi2 " + significant(f.chi2) +
                    " for " + std::to_string(f.dof) + " degrees of freedom)";
  if (r.scale_errors) chi += "; sigmas scaled by sqrt(chi2_red)";
  out.push_back(chi);
  out.push_back("iterations: " + std::to_string(f.iterations) + "; model evaluations: " +
                std::to_string(f.evaluations));
  // The reason is added only when the fit did not converge.
  out.push_back(std::string("converged: ") + (f.converged ? "yes" : "no: " + f.why));
  return out;
}

}  // namespace ltefit
