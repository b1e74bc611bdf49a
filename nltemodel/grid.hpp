// The models of a run, solved in parallel and handed on in order.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "molfile/model.hpp"
#include "nltemodel/model_result.hpp"
#include "nltemodel/options.hpp"
#include "nltemodel/partners.hpp"

namespace nltemodel {

// Every combination of the -T values, each -n's values (in the order
// given) and the -N values, T outermost and N innermost.
class Grid {
 public:
  explicit Grid(const Options& options);
  // The number of models; 0 when beyond max_models.
  std::size_t size() const noexcept { return size_; }
  // The conditions of model `index`.
  void conditions(std::size_t index, ModelResult& out) const;

  static constexpr std::size_t max_models = std::size_t{1} << 40;

 private:
  const Options& options_;
  std::size_t size_ = 0;
};

struct GridJob {
  const Options* options = nullptr;
  const molfile::Model* model = nullptr;
  const PartnerPlan* plan = nullptr;
  std::vector<std::size_t> chosen;  // positions in model->lines of the lines shown
};

// Solves every model of `grid` with `jobs` threads, a block of models at
// a time, and gives each to `deliver` in the grid's order, from the
// calling thread.  What is delivered does not depend on `jobs`.
void run_grid(const GridJob& job, const Grid& grid, unsigned jobs,
              const std::function<void(const ModelResult&)>& deliver);

// One model, solved (used by run_grid; for the tests).
void solve_model(const GridJob& job, ModelResult& result);

}  // namespace nltemodel
