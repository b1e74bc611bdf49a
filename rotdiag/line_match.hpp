// Which line of a model a measured row names: by its label, by its upper
// and lower level numbers, or by its frequency.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "molfile/model.hpp"

namespace rotdiag {

// The line labelled `label` as the model labels it ("2 - 1", "2,1,1 -
// 1,1,0"): exactly, or else with blanks ignored ("2-1") when that names
// one line only.  False with `what` set when no line or more than one
// does.
bool find_by_label(const molfile::Model& model, std::string_view label, std::size_t& index,
                   std::string& what);

// The line from level `upper` to level `lower` (1-based numbers of the
// file; a catalogue's lines have none).
bool find_by_levels(const molfile::Model& model, int upper, int lower, std::size_t& index,
                    std::string& what);

// The line nearest `freq_ghz`, within `match_mhz`; false when none lies
// within it, or more than one does.
bool find_by_frequency(const molfile::Model& model, double freq_ghz, double match_mhz,
                       std::size_t& index, std::string& what);

}  // namespace rotdiag
