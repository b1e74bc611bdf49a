// The collision partners of a run: the densities given on the command
// line matched to the partners of the file.
#pragma once

#include <string>
#include <vector>

#include "molfile/model.hpp"
#include "nlte/collision_rates.hpp"
#include "nltemodel/options.hpp"

namespace nltemodel {

struct PartnerPlan {
  // For each -n, in order: the file's partner it feeds, or, for H2 split
  // into para and ortho, the two.
  struct Use {
    const molfile::CollisionPartner* partner = nullptr;  // nullptr when split
    const molfile::CollisionPartner* para = nullptr;
    const molfile::CollisionPartner* ortho = nullptr;
  };
  std::vector<Use> uses;
  bool split = false;
  std::optional<double> ortho_para;  // --opr; else thermal
};

// Matches the -n options to the file's partners.  False with `error` set
// (a usage error naming the partners the file has) when one is missing.
bool plan_partners(const molfile::Model& model, const Options& options, PartnerPlan& plan,
                   std::string& error);

// The thermal ortho/para ratio of H2 at `t_k`: min(3, 9 exp(-170.6 / T)).
double thermal_ortho_para(double t_k);

// The densities of the file's partners for one model: `values[i]` is the
// density of the i-th -n.
std::vector<nlte::PartnerDensity> partner_densities(const PartnerPlan& plan,
                                                    const std::vector<double>& values,
                                                    double t_k);

// "H2, pH2 and oH2": the partners of the file, as -n takes them.
std::string partners_of(const molfile::Model& model);

}  // namespace nltemodel
