// The spectrum drawn: brightness against frequency, or against velocity
// with the frequency on the top scale (result.axis.x_velocity), each
// component's contribution as its own curve over the observed spectrum
// (grey, under the models) when there is one.
#pragma once

#include <vector>

#include "ltespec/compute.hpp"
#include "ltespec/observed.hpp"
#include "plot/figure.hpp"

namespace ltespec {

plot::Figure spectrum_figure(const SpectrumResult& result, const std::vector<Component>& components,
                             const Observed* observed);

}  // namespace ltespec
