/*
 * Turns the model file's free values into the parameter list of a least-squares fit, and later
 * writes fitted numbers back into the components. free_parameters() comes first: it makes one
 * parameter and one slot for each value that has a start, then resolves the ties against those
 * slots. apply() takes numbers in the order of the parameters and fills in the free and the tied
 * slots. Both reach the model's numbers through slot_value(), the one place where a slot's key
 * becomes a field.
 */
#include "ltefit/free_parameters.hpp"

#include <algorithm>
#include <map>

namespace ltefit {

namespace {

// Gives "column_cm2(A)" when the component A has one species or the species is itself called A,
// and "column_cm2(A, B)" for another species B.
std::string whose(const std::vector<ltespec::Component>& components, const Slot& s) {
  const ltespec::Component& c = components[s.component];
  if (!s.species || c.species.size() <= 1 || c.species[*s.species].name == c.name)
    return s.key + "(" + c.name + ")";
  return s.key + "(" + c.name + ", " + c.species[*s.species].name + ")";
}

std::string unit_of(const std::string& key) {
  if (key == "column_cm2") return "cm-2";
  if (key == "tex_k") return "K";
  return "km/s";
}

// The default bounds of a key, widened to hold `start`.
void default_bounds(const std::string& key, double start, double& lo, double& hi) {
  if (key == "column_cm2") {
    // The start takes over only beyond the usual range: a start of 1e31 keeps lo at 1 and raises
    // hi to 1e32.
    lo = std::min(1.0, start / 10);
    hi = std::max(1e30, start * 10);
  } else if (key == "tex_k") {
    // A start of 0.05 K lowers lo to 0.005 and leaves hi at 1e5.
    lo = std::min(0.1, start / 10);
    hi = std::max(1e5, start * 10);
  } else if (key == "fwhm_kms") {
    lo = std::min(1e-3, start / 10);
    hi = std::max(1e4, start * 10);
  } else {
    // A velocity may be zero or negative, so its range is a distance from the start and not a
    // factor: 8 km/s gives -2992 to 3008.
    lo = start - 3000;
    hi = start + 3000;
  }
}

// An empty species and species 0 count as different here, so callers set species 0 on a column
// density written without one before they compare.
bool same_slot(const Slot& a, const Slot& b) {
  return a.component == b.component && a.species == b.species && a.key == b.key;
}

}  // namespace

// The indices are not checked, and a key that is none of the three named here selects the
// velocity. The reference points into `components` and ends with any resize of it.
double& slot_value(std::vector<ltespec::Component>& components, const Slot& slot) {
  ltespec::Component& c = components[slot.component];
  if (slot.key == "column_cm2") return c.species[slot.species.value_or(0)].column_cm2;
  if (slot.key == "tex_k") return c.tex_k;
  if (slot.key == "fwhm_kms") return c.fwhm_kms;
  return c.vlsr_kms;
}

double slot_value(const std::vector<ltespec::Component>& components, const Slot& slot) {
  // The cast is harmless because the other overload only selects a field, and its number is copied
  // out on return.
  return slot_value(const_cast<std::vector<ltespec::Component>&>(components), slot);
}

bool free_parameters(const ltespec::Request& request, const std::string& model_path, FreeSet& out,
                     std::string& message) {
  const std::vector<ltespec::Component>& components = request.components;
  const auto fail = [&](std::size_t line, const std::string& what) {
    message = model_path + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  out = FreeSet{};
  // In the order a reader expects: by component, its species' column
  // densities first, then T_ex, v and the width.
  std::vector<const ltespec::FreeValue*> ordered;
  for (const ltespec::FreeValue& f : request.free_values) ordered.push_back(&f);
  const auto rank = [](const std::string& key) {
    return key == "column_cm2" ? 0 : key == "tex_k" ? 1 : key == "vlsr_kms" ? 2 : 3;
  };
  // Sorting pointers leaves the request as it was; being stable, the sort keeps equal entries in
  // the order of the file.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const ltespec::FreeValue* a, const ltespec::FreeValue* b) {
                     if (a->component != b->component) return a->component < b->component;
                     if (rank(a->key) != rank(b->key)) return rank(a->key) < rank(b->key);
                     return a->species.value_or(0) < b->species.value_or(0);
                   });
  // Ties wait until all free slots are known, since a tie may name a component that comes later in
  // the order.
  std::vector<const ltespec::FreeValue*> tied;
  for (const ltespec::FreeValue* fp : ordered) {
    const ltespec::FreeValue& f = *fp;
    Slot slot{f.component, f.species, f.key};
    if (f.key == "column_cm2" && !slot.species) slot.species = 0;
    if (f.same_as) {
      tied.push_back(&f);
      continue;
    }
    if (!f.start) return fail(f.line, f.key + ": a free value needs its start");
    fit::BoundedParameter p;
    p.name = whose(components, slot);
    p.unit = unit_of(f.key);
    p.log = f.key == "column_cm2";
    p.start = *f.start;
    double lo = 0, hi = 0;
    default_bounds(f.key, p.start, lo, hi);
    // Each written bound replaces its own side only: tex_k with min = 3 and no max still runs to
    // 1e5.
    p.min = f.min.value_or(lo);
    p.max = f.max.value_or(hi);
    // The fit works in ln N, which needs a positive lower bound. The negated comparison refuses a
    // NaN as well.
    if (p.log && !(p.min > 0))
      return fail(f.line, f.key + ": min must be above 0 for a column density");
    if (f.key != "vlsr_kms" && !(p.min > 0))
      return fail(f.line, f.key + ": min must be above 0");
    if (!(p.min < p.start && p.start < p.max))
      return fail(f.line, f.key + ": the start must lie strictly between min and max");
    // The two vectors grow together, so that slots[j] is the place of parameters[j].
    out.parameters.push_back(p);
    out.slots.push_back(slot);
  }
  // Each tie follows its chain of names to a free or a held value.
  const auto find_target = [&](const ltespec::FreeValue& f, Slot& target) {
    for (std::size_t k = 0; k < components.size(); ++k) {
      const ltespec::Component& c = components[k];
      // Keys other than the column density belong to the component, so the name is looked up among
      // components and the target carries no species.
      if (f.key != "column_cm2") {
        if (c.name == *f.same_as) {
          target = Slot{k, std::nullopt, f.key};
          return true;
        }
        continue;
      }
      // A component with a single species also answers to its own name. The first match in model
      // order wins.
      for (std::size_t s = 0; s < c.species.size(); ++s)
        if (c.species[s].name == *f.same_as ||
            (c.species.size() == 1 && c.name == *f.same_as)) {
          target = Slot{k, s, f.key};
          return true;
        }
    }
    return false;
  };
  for (const ltespec::FreeValue* f : tied) {
    Slot slot{f->component, f->species, f->key};
    if (f->key == "column_cm2" && !slot.species) slot.species = 0;
    Tie tie{slot, std::nullopt, 0.0};
    const ltespec::FreeValue* at = f;
    std::vector<Slot> seen{slot};
    // With A tied to B, B tied to C and C free, the walk goes A, B, C and ends at C's parameter.
    // Each pass either ends the walk or adds a slot not seen before, so it cannot run forever.
    while (true) {
      Slot target;
      if (!find_target(*at, target))
        return fail(f->line, f->key + ": same_as \"" + *at->same_as + "\" names no " +
                                 (f->key == "column_cm2" ? "species" : "component"));
      for (const Slot& s : seen)
        if (same_slot(s, target))
          return fail(f->line, f->key + ": same_as \"" + *at->same_as +
                                   "\" comes back to this value: a tie needs a value to follow");
      seen.push_back(target);
      const auto free = std::find_if(out.slots.begin(), out.slots.end(),
                                     [&](const Slot& s) { return same_slot(s, target); });
      if (free != out.slots.end()) {
        // The position among the slots is also the index of the parameter.
        tie.parameter = static_cast<std::size_t>(free - out.slots.begin());
        break;
      }
      const auto next = std::find_if(tied.begin(), tied.end(), [&](const ltespec::FreeValue* g) {
        Slot s{g->component, g->species, g->key};
        if (g->key == "column_cm2" && !s.species) s.species = 0;
        return same_slot(s, target);
      });
      if (next == tied.end()) {
        // Neither free nor tied: the number written in the model becomes the tie's constant.
        tie.held = slot_value(components, target);
        break;
      }
      at = *next;
    }
    out.ties.push_back(tie);
  }
  if (out.parameters.empty()) {
    message = model_path + ": nothing to fit: no value of the model is free (write one as "
                           "tex_k = { start = 20, min = 3, max = 300 })";
    return false;
  }
  return true;
}

// `values` needs one entry for each free slot, in slot order.
void apply(const FreeSet& set, const std::vector<double>& values,
           std::vector<ltespec::Component>& components) {
  for (std::size_t j = 0; j < set.slots.size(); ++j) slot_value(components, set.slots[j]) = values[j];
  // A tie reads from `values` or its held number, never from another tied slot, so the order of
  // the ties does not matter.
  for (const Tie& t : set.ties)
    slot_value(components, t.slot) = t.parameter ? values[*t.parameter] : t.held;
}

}  // namespace ltefit
