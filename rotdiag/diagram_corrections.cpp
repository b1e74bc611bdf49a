#include "rotdiag/diagram_corrections.hpp"

#include <cmath>

#include "lte/line.hpp"
#include "lte/opacity_correction.hpp"
#include "lte/thin_column.hpp"

namespace rotdiag {

Correction diagram_correction(const Problem& p, std::size_t i, double ln_n, double t_k,
                              const lte::PartitionValue& q, bool opacity) {
  const molfile::ModelLine& line = p.line(i);
  Correction c;
  c.ln_factor = std::log(lte::background_factor(line.freq_hz, t_k, p.background_k));
  if (opacity) {
    const double ln_tau = lte::ln_peak_tau(line, std::exp(ln_n), t_k, q, p.width_kms);
    c.ln_factor += std::log(lte::opacity_correction_ln(ln_tau));
    c.response = lte::growth_log_slope(ln_tau);
  }
  return c;
}

}  // namespace rotdiag
