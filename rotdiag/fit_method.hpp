// One entry for the three methods.
#pragma once

#include "rotdiag/fit_result.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

// The fit by `method`: `lte` starts from the diagram's answer.
Fit fit_method(const Problem& problem, Method method);

}  // namespace rotdiag
