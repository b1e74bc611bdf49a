// The text output: the answer first, the notes, then one row per line.
//
//   T = 27.3 ± 1.2 K, N = (4.1 ± 0.3) × 10¹⁵ cm⁻², χ²_red = 0.8 (5 lines, method diagram)
//   Uncertainties: ...
//   (a blank line)
//   line   E_u (K)  g_u  W (K km/s)  σ_W  N_u/g_u (cm⁻²)  σ  model  residual (σ)  τ₀
//   ...
#pragma once

#include <string>
#include <vector>

#include "rotdiag/report.hpp"

namespace rotdiag {

// The lines of the output, without line feeds.
std::vector<std::string> text_report(const Report& report);

}  // namespace rotdiag
