// --plot: the excitation temperature of the chosen lines against the
// density of the one partner whose density varies, drawn by plot/.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "nltemodel/model_result.hpp"
#include "nltemodel/options.hpp"
#include "nltemodel/output.hpp"
#include "plot/figure.hpp"

namespace nltemodel {

// Why the grid of `options` cannot be drawn as T_ex against one density
// (one sentence), or empty when it can: one -T value, one -N value and
// exactly one -n with two densities or more, the others with one.
std::string density_plot_refusal(const Options& options);

class DensityPlot {
 public:
  // The run's grid must be one that density_plot_refusal accepts.
  explicit DensityPlot(const RunShape& run);

  // Takes the T_ex of one model's lines, the models in the grid's order.
  void see(const ModelResult& model);

  // One curve per line, x the decimal logarithm of the density (the plot
  // module's axes are linear); a model that did not converge, or a line
  // whose T_ex is not finite, leaves a gap.  A grey line marks T_kin.
  plot::Figure figure() const;

 private:
  const RunShape& run_;
  std::size_t varying_ = 0;        // which -n varies
  std::vector<double> log_n_;      // per model
  std::vector<std::vector<double>> tex_;  // per chosen line (file order), per model
};

}  // namespace nltemodel
