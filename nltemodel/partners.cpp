/*
 * Matches the densities given with -n to the collision partners of the file, then turns each
 * model's densities into one entry per partner used. plan_partners does the matching and reports
 * usage errors; partner_densities then applies the plan at a given temperature. H2 is divided into
 * para and ortho when the file has rates for those two but none for H2 itself.
 */
#include "nltemodel/partners.hpp"

#include <algorithm>
#include <cmath>

namespace nltemodel {

namespace {

// The pointer leads into model.partners and ends up in the plan, so the model must outlive the
// plan and keep that vector unchanged.
const molfile::CollisionPartner* find(const molfile::Model& model, int id) {
  for (const molfile::CollisionPartner& p : model.partners)
    if (p.id == id) return &p;
  return nullptr;
}

constexpr int h2 = 1, para_h2 = 2, ortho_h2 = 3;

}  // namespace

std::string partners_of(const molfile::Model& model) {
  std::string s;
  for (std::size_t i = 0; i < model.partners.size(); ++i) {
    if (i > 0) s += i + 1 == model.partners.size() ? " and " : ", ";
    s += molfile::partner_name(model.partners[i].id);
  }
  return s;
}

// The cap of 3 takes over above about 155 K; at 20 K the ratio is only about 0.0018.
double thermal_ortho_para(double t_k) { return std::min(3.0, 9.0 * std::exp(-170.6 / t_k)); }

bool plan_partners(const molfile::Model& model, const Options& options, PartnerPlan& plan,
                   std::string& error) {
  plan = PartnerPlan{};
  plan.ortho_para = options.ortho_para;
  const auto given = [&](int id) {
    return std::any_of(options.densities.begin(), options.densities.end(),
                       [id](const DensityOption& d) { return d.id == id; });
  };
  for (const DensityOption& d : options.densities) {
    PartnerPlan::Use use;
    use.partner = find(model, d.id);
    if (use.partner == nullptr && d.id == h2 && find(model, para_h2) != nullptr &&
        find(model, ortho_h2) != nullptr) {
      // `given` searches all the options, so the clash is found whichever -n comes first.
      if (given(para_h2) || given(ortho_h2)) {
        error = "the file has para- and ortho-H2 rates but none for H2: give H2 (split by "
                "--opr) or pH2 and oH2, not both";
        return false;
      }
      use.para = find(model, para_h2);
      use.ortho = find(model, ortho_h2);
      plan.split = true;
    } else if (use.partner == nullptr) {
      error = "the file has no collision rates with " + d.given + "; its partners are " +
              partners_of(model);
      return false;
    }
    plan.uses.push_back(use);
  }
  // Without a split the ratio would have no effect, so it is refused rather than silently ignored.
  if (options.ortho_para && !plan.split) {
    error = "--opr splits H2 for a file that has para- and ortho-H2 rates only; here H2 is not "
            "split";
    return false;
  }
  return true;
}

std::vector<nlte::PartnerDensity> partner_densities(const PartnerPlan& plan,
                                                    const std::vector<double>& values,
                                                    double t_k) {
  std::vector<nlte::PartnerDensity> out;
  for (std::size_t i = 0; i < plan.uses.size(); ++i) {
    const PartnerPlan::Use& use = plan.uses[i];
    if (use.partner != nullptr) {
      out.push_back({use.partner, values[i]});
      continue;
    }
    // The two shares add up to the given density: 1e4 with r = 3 becomes 2500 para and 7500 ortho.
    // The thermal ratio depends on t_k, so it is worked out here and not in the plan.
    const double r = plan.ortho_para ? *plan.ortho_para : thermal_ortho_para(t_k);
    out.push_back({use.para, values[i] / (1.0 + r)});
    out.push_back({use.ortho, values[i] * (r / (1.0 + r))});
  }
  return out;
}

}  // namespace nltemodel
