// The fit drawn: the observed spectrum (grey), the fitted model, each
// component and each species of a component holding several (alone, at
// the component's conditions) above, the residuals (observed - model)
// in a panel below, the fitted values in a note.
#pragma once

#include <string>
#include <vector>

#include "ltefit/report.hpp"
#include "ltespec/compute.hpp"
#include "ltespec/observed.hpp"
#include "plot/figure.hpp"

namespace ltefit {

// A curve of the upper panel besides the model's sum.
struct Curve {
  std::string label;
  std::vector<double> t_k;
};

std::vector<plot::Figure> fit_figure(const ltespec::Observed& observed,
                                     const ltespec::SpectrumResult& model,
                                     const std::vector<Curve>& curves, const Report& report);

}  // namespace ltefit
