// The spectrum as comma-separated values: freq_ghz (the channel's
// centre), tb_k (the sum of the components), then tau_NAME for each
// component (its channel mean of the summed opacity).
#pragma once

#include <string>

#include "ltespec/compute.hpp"

namespace ltespec {

std::string csv_header(const SpectrumResult& result);

// Row `i` into `row` (replacing what it holds).
void csv_row(const SpectrumResult& result, std::size_t i, std::string& row);

}  // namespace ltespec
