// The excitation temperatures of a run, as -T gives them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ltemodel {

// Most temperatures one run takes.
inline constexpr std::size_t max_temperatures = 1000000;

// Appends the temperatures of `list` to `out`: items separated by commas,
// each a temperature ("20") or a range START:END:STEP ("10:300:10"),
// which runs from START up by STEP and includes END when a step lands on
// it.  Ranges written in plain decimals are counted in whole units of
// their last decimal place, so that 0.1:0.3:0.1 gives 0.1, 0.2 and 0.3,
// each the double nearest that decimal; others step in double precision,
// and an end within 1e-9 of a step of the last value counts as reached.
// Every temperature must be above 0.  Returns false with `error` set
// (one short sentence) when the list cannot be used.
bool add_temperatures(std::string_view list, std::vector<double>& out, std::string& error);

}  // namespace ltemodel
