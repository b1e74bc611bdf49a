// Choosing and ordering the lines an observer asks for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ltemodel/options.hpp"
#include "molfile/model.hpp"

namespace ltemodel {

// The positions in `model.lines` of the lines that --line, --fmin and
// --fmax keep, in file order.  A --line is a label exactly as printed
// ("2 - 1"), else UPPER-LOWER level numbers ("3-2"), else a label with
// its blanks left out ("2-1").  Returns
// false with `error` set (naming what was asked) when a --line matches no
// line or when nothing is left.
bool select_lines(const molfile::Model& model, const Options& options,
                  std::vector<std::size_t>& chosen, std::string& error);

}  // namespace ltemodel
