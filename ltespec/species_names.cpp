/*
 * Settles the names in two passes: the species within each component, then the components over the
 * run, because a component's default name is joined from its species' finished names. Column names
 * derive from both, so column_name gives final answers only after name_components, which ends by
 * checking that the columns differ.
 */
#include "ltespec/species_names.hpp"

#include <set>

namespace ltespec {

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Renames the unnamed ones among `names` that meet another name: the
// second "co" becomes "co_2", passing over names already taken.
void make_unique(std::vector<std::string*> names, const std::vector<bool>& given) {
  // Given names are reserved first, whatever their place: an unnamed "co" standing before a given
  // "co" becomes "co_2".
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (given[i]) taken.insert(*names[i]);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (given[i]) continue;
    if (taken.insert(*names[i]).second) continue;
    int k = 2;
    std::string name;
    // Of three unnamed "co", the third finds "co_2" taken and gets "co_3".
    do {
      name = *names[i] + "_" + std::to_string(k++);
    } while (taken.count(name) > 0);
    taken.insert(name);
    *names[i] = name;
  }
}

}  // namespace

std::string molecule_name(const molfile::Model& model) {
  switch (model.kind) {
    case molfile::FileKind::lamda: return trimmed(model.name);
    case molfile::FileKind::catalogue: return model.table ? trimmed(model.table->species) : "";
    case molfile::FileKind::data: return {};  // its title is a sentence, not a name
  }
  return {};
}

bool name_components(std::vector<Component>& components,
                     const std::vector<std::vector<molfile::Model>>& models,
                     std::string& message) {
  for (std::size_t k = 0; k < components.size(); ++k) {
    Component& c = components[k];
    std::vector<std::string*> names;
    std::vector<bool> given;
    for (std::size_t s = 0; s < c.species.size(); ++s) {
      Species& sp = c.species[s];
      if (!sp.explicit_name) {
        sp.name = molecule_name(models[k][s]);
        if (sp.name.empty()) sp.name = file_stem(sp.file);
      }
      // The pointers let make_unique rename in place; they hold as long as the species vector is
      // not resized.
      names.push_back(&sp.name);
      given.push_back(sp.explicit_name);
    }
    make_unique(names, given);
    if (!c.explicit_name) {
      c.name.clear();
      for (const Species& sp : c.species) c.name += (c.name.empty() ? "" : "+") + sp.name;
    }
  }
  std::vector<std::string*> names;
  std::vector<bool> given;
  for (Component& c : components) {
    names.push_back(&c.name);
    given.push_back(c.explicit_name);
  }
  make_unique(names, given);

  // Unique names can still meet once joined: species "b_c" of component "a" and species "c" of
  // component "a_b" both give "a_b_c" when each component holds several species.
  std::set<std::string> columns;
  for (std::size_t k = 0; k < components.size(); ++k)
    for (std::size_t s = 0; s < components[k].species.size(); ++s) {
      const std::string name = column_name(components, k, s);
      if (!columns.insert(name).second) {
        message = "two columns would be named tau_" + name +
                  ": give the components or species other names";
        return false;
      }
    }
  return true;
}

std::string column_name(const std::vector<Component>& components, std::size_t k, std::size_t s) {
  const Component& c = components[k];
  if (c.species.size() == 1) return c.name;
  if (components.size() == 1) return c.species[s].name;
  return c.name + "_" + c.species[s].name;
}

}  // namespace ltespec
