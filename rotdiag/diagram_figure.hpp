// The rotation diagram as a figure (--plot): ln(N_u/g_u) against E_u with
// error bars, the fitted line, T and N written in it; for `lte`, the
// model's points too.
#pragma once

#include "plot/figure.hpp"
#include "rotdiag/report.hpp"

namespace rotdiag {

plot::Figure diagram_figure(const Report& report);

}  // namespace rotdiag
