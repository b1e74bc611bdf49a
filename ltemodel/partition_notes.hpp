// What the partition function cannot tell at a temperature, said once a
// run: a level sum that misses molecules above the file's highest level,
// a table extended beyond its range, or a table that does not belong to
// the lines (an upper level holding more molecules than there are).
#pragma once

#include <string>
#include <vector>

#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace ltemodel {

class PartitionNotes {
 public:
  enum class Kind { upper_share, top_level, beyond_table };
  struct Note {
    Kind kind;
    std::string text;  // meant to follow "warning: "
  };

  explicit PartitionNotes(const molfile::Model& model) : model_(model) {}

  // The notes not said yet that Q at `tex` calls for (none, one or
  // more; each kind once).
  std::vector<Note> at(double tex, const lte::PartitionValue& q);

 private:
  const molfile::Model& model_;
  bool said_top_ = false;
  bool said_outside_ = false;
  bool said_share_ = false;
};

}  // namespace ltemodel
