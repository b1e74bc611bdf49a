// The sign of a partition function that does not belong to its lines:
// a line whose upper level would hold more molecules than there are.
#pragma once

#include <optional>
#include <string>

#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace lte {

// g_u exp(-E_u/T) / Q of the first line of `model` where it exceeds 1 at
// `tex` (K, above 0), said in one sentence: "at 20 K line "1 - 0" has
// g_u exp(-E_u/T) / Q = 23.6, above 1: ...".  Nothing where no line
// exceeds 1, or at a temperature beyond a table (where Q is extended, as
// the caller says).  A line costs a few operations unless it comes near 1.
std::optional<std::string> upper_share_above_one(const molfile::Model& model,
                                                 const PartitionValue& q, double tex);

}  // namespace lte
