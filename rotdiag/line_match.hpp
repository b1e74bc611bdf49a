// Which line of a model a measured row names: by its label, by its upper
// and lower level numbers, or by its frequency.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "molfile/model.hpp"

namespace rotdiag {

// A model's lines looked up by label, levels and frequency, built once
// for a whole measured file: each row then costs a hash look-up or a
// binary search, not a pass over the model.
class LineIndex {
 public:
  explicit LineIndex(const molfile::Model& model);

  const molfile::Model& model() const { return *model_; }
  // The first line with exactly this label.
  const std::size_t* exact(std::string_view label) const;
  // The lines whose label without blanks is `key`: the first two at most.
  const std::vector<std::size_t>* without_blanks(const std::string& key) const;
  // The first line from `upper` to `lower`.
  const std::size_t* levels(int upper, int lower) const;
  // The lines by frequency (Hz), ascending.
  const std::vector<std::pair<double, std::size_t>>& by_frequency() const { return frequencies_; }

 private:
  const molfile::Model* model_;
  std::unordered_map<std::string, std::size_t> exact_;
  std::unordered_map<std::string, std::vector<std::size_t>> blankless_;
  std::map<std::pair<int, int>, std::size_t> levels_;
  std::vector<std::pair<double, std::size_t>> frequencies_;
};

bool find_by_label(const LineIndex& lines, std::string_view label, std::size_t& index,
                   std::string& what);
bool find_by_levels(const LineIndex& lines, int upper, int lower, std::size_t& index,
                    std::string& what);
bool find_by_frequency(const LineIndex& lines, double freq_ghz, double match_mhz,
                       std::size_t& index, std::string& what);

// The same for one look-up (the index made for it).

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
