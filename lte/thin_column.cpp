/*
 * Multiplies three factors, upper_column_per_w's coefficient, W and the background correction,
 * into the thin-line column.
 */
#include "lte/thin_column.hpp"

#include "lte/line.hpp"
#include "lte/radiation.hpp"

namespace lte {

double background_factor(double freq_hz, double tex_k, double background_k) {
  // Also taken for a NaN background; with tex_k = 0 the quotient below would be 0/0.
  if (!(background_k > 0.0)) return 1.0;
  const double j = radiation_temperature(freq_hz, tex_k);
  return j / (j - radiation_temperature(freq_hz, background_k));
}

double thin_upper_column(const molfile::ModelLine& line, double w_kkms, double tex_k,
                         double background_k) {
  return product(upper_column_per_w(line), w_kkms,
                 background_factor(line.freq_hz, tex_k, background_k));
}

}  // namespace lte
