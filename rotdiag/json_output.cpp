/*
 * Builds the JSON text, either the full document of a finished fit or a short one saying why there
 * is none. Both use ordered_json, so keys come out in the order in which they are assigned here.
 * Values that may be missing still get their key, with null, so the line objects share one shape;
 * number() also turns -0.0 into 0.0.
 */
#include "rotdiag/json_output.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "rotdiag/line_values.hpp"

namespace rotdiag {

namespace {

using Json = nlohmann::ordered_json;

// A number, or null where it does not apply (NaN) or is not finite.
Json number(double v) { return std::isfinite(v) ? Json(v + 0.0) : Json(nullptr); }

Json three(const std::array<double, 3>& v) {
  return Json::array({number(v[0]), number(v[1]), number(v[2])});
}

}  // namespace

// Needs only the fit, not a report. T and N are left out even when the fit still holds those of
// its last pass.
std::string json_not_converged(const Fit& fit, const std::string& molecule) {
  Json doc;
  doc["method"] = std::string(method_name(fit.method));
  doc["molecule"] = molecule;
  doc["converged"] = false;
  doc["reason"] = fit.why;
  doc["iterations"] = fit.iterations;
  // Two spaces of indent, with non-ASCII text written as it is; the replace handler keeps a bad
  // byte in the molecule's name from throwing.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string json_document(const Report& report) {
  const Problem& p = *report.problem;
  const Fit& f = *report.fit;
  Json doc;
  doc["method"] = std::string(method_name(f.method));
  doc["molecule"] = report.molecule;
  doc["t_k"] = number(f.t_k);
  doc["t_sigma_k"] = number(report.t_sigma_k());
  doc["n_cm2"] = number(report.n_cm2());
  doc["n_sigma_cm2"] = number(report.n_sigma_cm2());
  // Rows and columns run ln N, then T, so the first entry is the variance of ln N, not of N in
  // cm-2.
  doc["covariance"] = Json::array({Json::array({number(f.var_ln_n), number(f.cov_ln_n_t)}),
                                   Json::array({number(f.cov_ln_n_t), number(f.var_t)})});
  doc["chi2_red"] = number(f.chi2_red());
  doc["lines_used"] = f.used;
  doc["iterations"] = f.iterations;
  doc["converged"] = f.converged;
  doc["uncertainty"] = f.scaled ? "scatter" : "sigma";
  doc["background_k"] = number(p.background_k);
  // A width of 0 or below counts as not given, and null keeps it apart from a real width.
  doc["width_kms"] = p.width_kms > 0.0 ? number(p.width_kms) : Json(nullptr);
  doc["notes"] = fit_notes(report);
  // Without a Monte Carlo run the key is absent, not null.
  if (report.monte_carlo != nullptr) {
    const MonteCarlo& mc = *report.monte_carlo;
    Json m;
    m["draws"] = mc.draws;
    m["left_out"] = mc.left_out;
    m["failed"] = mc.failed;
    m["t_k"] = three(mc.t_k);
    m["n_cm2"] = three(mc.n_cm2);
    doc["monte_carlo"] = m;
  }
  Json lines = Json::array();
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const LineValues v = line_values(p, f, i);
    Json l;
    l["label"] = v.line->label;
    // Level numbers that are not above 0 become null.
    l["upper"] = v.line->upper > 0 ? Json(v.line->upper) : Json(nullptr);
    l["lower"] = v.line->lower > 0 ? Json(v.line->lower) : Json(nullptr);
    l["freq_ghz"] = number(v.line->freq_hz / 1e9);
    l["eu_k"] = number(v.fit->eu_k);
    l["gu"] = number(v.line->gu);
    l["w_kkms"] = number(v.measured->w_kkms);
    l["sigma_kkms"] = number(v.sigma_kkms());
    // Left-out lines are listed too, and this flag tells them apart.
    l["used"] = v.fit->used;
    l["nu_gu_cm2"] = number(v.nu_gu());
    l["nu_gu_sigma_cm2"] = number(v.nu_gu_sigma());
    l["model_nu_gu_cm2"] = number(v.model_nu_gu());
    l["residual_sigma"] = number(v.fit->residual);
    l["tau"] = number(v.fit->tau);
    l["w_model_kkms"] = number(v.fit->w_model);
    lines.push_back(std::move(l));
  }
  doc["lines"] = std::move(lines);
  // Text that is not valid UTF-8 (a label from a file) is replaced, not
  // refused.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace rotdiag
