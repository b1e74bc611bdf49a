// The model file's free values as fitted parameters: each
// { start, min, max } table is one parameter, each { same_as = "NAME" }
// a tie that takes the value of the same key of the component (for
// column_cm2, the species) named NAME, free or held.
//
// Bounds not written default to: column_cm2 1 to 10^30 cm-2 (fitted as
// ln N), tex_k 0.1 to 10^5 K, fwhm_kms 10^-3 to 10^4 km/s, vlsr_kms
// start -+ 3000 km/s; each wide enough to hold the start.  Parameters
// come by component: its column densities (by species), T_ex, v, width.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fit/bounded_parameter.hpp"
#include "ltespec/request.hpp"

namespace ltefit {

// A number of the model: a key of a component, or of one of its species.
struct Slot {
  std::size_t component = 0;
  std::optional<std::size_t> species;  // column_cm2 only
  std::string key;
};

// Where a tied slot takes its value: a free parameter, or a held value.
struct Tie {
  Slot slot;
  std::optional<std::size_t> parameter;
  double held = 0;
};

struct FreeSet {
  std::vector<fit::BoundedParameter> parameters;
  std::vector<Slot> slots;  // one per parameter
  std::vector<Tie> ties;
};

// The number a slot names in `components`.
double& slot_value(std::vector<ltespec::Component>& components, const Slot& slot);
double slot_value(const std::vector<ltespec::Component>& components, const Slot& slot);

// Reads `request`'s free values (components named already).  False with
// `message` "FILE:LINE: what" (FILE is `model_path`) for a tie naming no
// component or species, a tie of a value to itself or a circle of ties,
// a start outside the bounds, or no free value at all.
bool free_parameters(const ltespec::Request& request, const std::string& model_path, FreeSet& out,
                     std::string& message);

// Sets the free and tied numbers of `components` to `values`.
void apply(const FreeSet& set, const std::vector<double>& values,
           std::vector<ltespec::Component>& components);

}  // namespace ltefit
