// What the partition function cannot tell at the fitted temperature, said
// as warnings: a level sum that misses molecules above the file's highest
// level, or a table extended beyond its range.
#pragma once

#include <string>
#include <vector>

#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace rotdiag {

// The warnings (none, one or two sentences) for Q at `t_k`.
std::vector<std::string> partition_warnings(const molfile::Model& model, double t_k,
                                            const lte::PartitionValue& q);

}  // namespace rotdiag
