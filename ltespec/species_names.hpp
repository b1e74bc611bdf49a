// The names of the components and their species: the tau_NAME columns of
// the CSV and the plot's legend.
//
// A species is named by the model file's `name`, else by the molecule's
// own name (a LAMDA file's molecule, a catalogue species' name in its
// JPL or CDMS partition table: "CH3OH, vt=0-2"), else by its file's stem
// (a transition data file, a catalogue with a plain table).  A component
// is named by the model file's `name`, else by its species' names joined
// with "+" ("CO+13CO").  Names the user did not give are made unique by
// "_2", "_3", ... (within a component for species, over the run for
// components); names the user gave are kept, and the reader refuses one
// given twice.
//
// Columns: one tau_NAME per species.  NAME is the component's name where
// the component holds one species (as ever); the species' name where the
// run has one component (the command line's one gas of several FILEs);
// else COMPONENT_SPECIES.
#pragma once

#include <string>
#include <vector>

#include "ltespec/request.hpp"
#include "molfile/model.hpp"

namespace ltespec {

// The molecule's own name in `model`, or empty where its file gives none.
std::string molecule_name(const molfile::Model& model);

// Names what the user left unnamed, models[k][s] being the model of
// species s of component k.  False with `message` set when two tau
// columns would still carry one name (names the user gave meeting).
bool name_components(std::vector<Component>& components,
                     const std::vector<std::vector<molfile::Model>>& models,
                     std::string& message);

// The NAME of species `s` of component `k`: tau_NAME in the CSV.
std::string column_name(const std::vector<Component>& components, std::size_t k, std::size_t s);

}  // namespace ltespec
