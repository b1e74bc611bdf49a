// Choosing and ordering the lines an observer asks for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ltemodel/options.hpp"
#include "molfile/model.hpp"

namespace ltemodel {

// The positions in `model.lines` of the lines that --line, --fmin and
// --fmax keep, in file order.  A --line is a label as printed ("2 - 1",
// blanks around the dash optional) or UPPER-LOWER level numbers.  Returns
// false with `error` set (naming what was asked) when a --line matches no
// line or when nothing is left.
bool select_lines(const molfile::Model& model, const Options& options,
                  std::vector<std::size_t>& chosen, std::string& error);

}  // namespace ltemodel
