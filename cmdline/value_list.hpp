// Lists of values as -T and -N take them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

// Most values one list takes.
inline constexpr std::size_t max_list_values = 1000000;

// Appends the values of `list` to `out`: items separated by commas, each a
// number ("20"), a range START:END:STEP ("10:300:10", from START up by
// STEP, END included when a step lands on it), or a logarithmic range
// START:END:xFACTOR ("1e12:1e18:x10", START times FACTOR per step, END
// included when reached to within 1e-9 relative).  Linear ranges written
// in plain decimals are counted in whole units of their last decimal
// place, so that 0.1:0.3:0.1 gives 0.1, 0.2 and 0.3.  `positive`: every
// value must be above 0 (else 0 or above).  Returns false with `error` set
// (one short sentence) when the list cannot be used.
bool add_values(std::string_view list, std::vector<double>& out, std::string& error,
                bool positive);

}  // namespace cmdline
