// The spectrum as comma-separated values: freq_ghz (the channel's
// centre), v_kms (its velocity, when a rest frequency is known:
// result.axis), tb_k (the sum of the components, main-beam brightness
// T_mb), ta_k (eta_mb tb_k, the antenna temperature T_A*, with --eta-mb),
// s_jy_beam (tb_k as Jy per beam, with a beam), then tau_NAME for each
// species of each component (its channel mean of the summed opacity of
// its lines; NAME as species_names.hpp gives it).
#pragma once

#include <string>

#include "ltespec/compute.hpp"

namespace ltespec {

std::string csv_header(const SpectrumResult& result);

// Row `i` into `row` (replacing what it holds).
void csv_row(const SpectrumResult& result, std::size_t i, std::string& row);

}  // namespace ltespec
