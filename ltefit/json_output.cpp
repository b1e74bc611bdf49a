/*
 * Builds the JSON text of a finished fit from a Report, in memory and without writing it anywhere.
 * Keys come out in the order they are set, because the document is an ordered_json. What is
 * unknown or does not apply is mostly written as null, so that the keys stay in place whether or
 * not the fit converged; the Monte-Carlo entries alone are left out when there is no such run.
 */
#include "ltefit/json_output.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ltefit {

namespace {

using Json = nlohmann::ordered_json;

// A number, or null where it is not known or not finite.
Json number(double v) { return std::isfinite(v) ? Json(v + 0.0) : Json(nullptr); }

// A null pointer stands for no bound and becomes a JSON null in the caller.
const char* bound_name(fit::BoundHit b) {
  switch (b) {
    case fit::BoundHit::lower: return "min";
    case fit::BoundHit::upper: return "max";
    case fit::BoundHit::none: break;
  }
  return nullptr;
}

}  // namespace

std::string json_document(const Report& r) {
  // The fit and the free set are reached through pointers and must be set, while monte_carlo may
  // be null.
  const fit::FitOutcome& f = *r.fit;
  const std::vector<fit::BoundedParameter>& ps = r.free->parameters;
  Json doc;
  doc["model"] = r.model_path;
  doc["observed"] = r.observed_path;
  doc["converged"] = f.converged;
  doc["reason"] = f.converged ? Json(nullptr) : Json(f.why);
  Json parameters = Json::array();
  // The vectors of the outcome are read with the index of the parameter, so they must share its
  // order.
  for (std::size_t j = 0; j < ps.size(); ++j) {
    const fit::BoundedParameter& p = ps[j];
    Json q;
    q["name"] = p.name;
    q["unit"] = p.unit;
    q["value"] = number(f.values[j]);
    q["sigma"] = f.converged ? number(f.sigma[j]) : Json(nullptr);
    q["start"] = number(p.start);
    q["min"] = number(p.min);
    q["max"] = number(p.max);
    q["log"] = p.log;
    const char* bound = bound_name(f.bounds[j]);
    q["bound_hit"] = bound ? Json(bound) : Json(nullptr);
    // The cast makes the entry a JSON true or false whatever the element type.
    q["unconstrained"] = static_cast<bool>(f.unconstrained[j]);
    if (r.monte_carlo) {
      const fit::MonteCarlo& mc = *r.monte_carlo;
      q["mc_percentiles"] = Json::array({number(mc.percentiles[j][0]), number(mc.percentiles[j][1]),
                                         number(mc.percentiles[j][2])});
      q["mc_sigma"] = number(mc.scatter[j]);
    }
    parameters.push_back(std::move(q));
  }
  doc["parameters"] = std::move(parameters);
  doc["tied"] = r.tied;
  Json correlation = nullptr;
  // Without convergence the matrix is not read at all and the key holds null.
  if (f.converged) {
    correlation = Json::array();
    for (Eigen::Index a = 0; a < f.correlation.rows(); ++a) {
      Json row = Json::array();
      for (Eigen::Index b = 0; b < f.correlation.cols(); ++b) row.push_back(number(f.correlation(a, b)));
      correlation.push_back(std::move(row));
    }
  }
  doc["correlation"] = std::move(correlation);
  doc["chi2"] = number(f.chi2);
  doc["chi2_red"] = number(f.chi2_red());
  doc["channels"] = f.channels;
  doc["free_parameters"] = ps.size();
  doc["dof"] = f.dof;
  doc["iterations"] = f.iterations;
  doc["evaluations"] = f.evaluations;
  doc["rms_k"] = number(r.rms_k);
  doc["rms_estimated"] = r.rms_estimated;
  doc["noise_channels"] = r.rms_estimated ? Json(r.noise_channels) : Json(nullptr);
  doc["scale_errors"] = r.scale_errors;
  if (r.monte_carlo) {
    Json m;
    m["draws"] = r.monte_carlo->draws;
    m["failed"] = r.monte_carlo->failed;
    doc["monte_carlo"] = std::move(m);
  }
  // Paths and names may hold bytes that are not valid UTF-8; with `replace` these become the
  // replacement character, where the default handler would throw.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ltefit
