// A number of the model file written as a table instead of a number: a
// value ltefit fits, or one it ties to another component's (or species').
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ltespec {

// A number of the model file written as a table: a value ltefit fits
// ({ start = 20, min = 3, max = 300 }) or ties to another's
// ({ same_as = "warm" }).  ltespec itself refuses both.
struct FreeValue {
  std::size_t component = 0;           // index in Request::components
  std::optional<std::size_t> species;  // index in the component's species (column_cm2 only)
  std::string key;                     // "column_cm2", "tex_k", "vlsr_kms" or "fwhm_kms"
  std::optional<double> start, min, max;  // start required unless same_as; min < start < max when given
  std::optional<std::string> same_as;  // the name of the component (species, for column_cm2) it shares with
  std::size_t line = 0;                // its line in the model file, for messages
};

}  // namespace ltespec
