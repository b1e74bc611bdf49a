// The whole result as JSON (--json), for scripts.
//
// Keys: method, molecule, t_k, t_sigma_k, n_cm2, n_sigma_cm2, covariance
// ([[var ln N, cov(ln N, T)], [cov(ln N, T), var T]]), chi2_red (null
// with two lines), lines_used, iterations, converged, uncertainty
// ("sigma": as it stands; "scatter": scaled by chi2_red), background_k,
// width_kms (null when not given), notes, monte_carlo (with --mc: draws,
// left_out, failed, t_k and n_cm2 as [16th, 50th, 84th] percentiles),
// and lines: one object per measured line with the keys of the CSV
// columns (used true or false, null for a value that does not apply).
// Numbers in shortest round-trip form.
#pragma once

#include <string>

#include "rotdiag/report.hpp"

namespace rotdiag {

// The document, indented, ending without a line feed.
std::string json_document(const Report& report);

// The document of a fit that did not converge: method, molecule,
// converged (false), reason (the sentence said on standard error) and
// iterations; no value, since none is an answer.
std::string json_not_converged(const Fit& fit, const std::string& molecule);

}  // namespace rotdiag
