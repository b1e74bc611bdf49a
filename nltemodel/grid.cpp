/*
 * Numbers the models of a run, solves them on several threads and delivers them in number order.
 * Grid turns an index into conditions without storing the grid; run_grid has a block of indices
 * worked off by threads, each of which fills in the conditions and calls solve_model. Delivery
 * starts only when the whole block is solved, so at most one block of results is held at a time.
 */
#include "nltemodel/grid.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

#include "nlte/problem.hpp"

namespace nltemodel {

// The product is formed in long double because a product of list sizes could wrap around in
// std::size_t and pass the limit by accident.
Grid::Grid(const Options& options) : options_(options) {
  long double n = static_cast<long double>(options.temperatures.size()) *
                  static_cast<long double>(options.columns.size());
  for (const DensityOption& d : options.densities) n *= static_cast<long double>(d.values.size());
  size_ = n > static_cast<long double>(max_models) ? 0 : static_cast<std::size_t>(n);
}

// Reads index as a number with mixed bases, the column being its lowest digit and the last -n the
// next. With 2 temperatures, 3 densities and 4 columns, index 17 gives column 17 % 4 = 1, then 4 %
// 3 = density 1, and the remaining 1 is the temperature. The index must be below size().
void Grid::conditions(std::size_t index, ModelResult& out) const {
  out.column = options_.columns[index % options_.columns.size()];
  index /= options_.columns.size();
  out.densities.resize(options_.densities.size());
  for (std::size_t i = options_.densities.size(); i-- > 0;) {
    const std::vector<double>& values = options_.densities[i].values;
    out.densities[i] = values[index % values.size()];
    index /= values.size();
  }
  out.t_kin = options_.temperatures[index];
}

namespace {

// One solver per thread, so that solve_model can run on several threads without sharing solver
// state.
thread_local nlte::EquilibriumSolver solver;

// Expects r.lines in the order of job.chosen, so that k indexes both. Only the permutation is
// sorted at first, since the keys are read from r.lines; the lines are rearranged afterwards.
// Lines with equal keys keep their order in chosen.
void order_lines(const GridJob& job, ModelResult& r) {
  r.order.resize(job.chosen.size());
  for (std::size_t k = 0; k < r.order.size(); ++k) r.order[k] = k;
  const auto by = [&](auto key, bool descending) {
    std::stable_sort(r.order.begin(), r.order.end(), [&](std::size_t a, std::size_t b) {
      return descending ? key(a) > key(b) : key(a) < key(b);
    });
  };
  switch (job.options->sort) {
    case SortKey::file: break;
    case SortKey::w: by([&](std::size_t k) { return r.lines[k].w_kkms; }, true); break;
    case SortKey::tau: by([&](std::size_t k) { return r.lines[k].tau; }, true); break;
    case SortKey::freq:
      by([&](std::size_t k) { return job.model->lines[job.chosen[k]].freq_hz; }, false);
      break;
  }
  std::vector<nlte::LineOutput> sorted;
  sorted.reserve(r.lines.size());
  for (const std::size_t k : r.order) sorted.push_back(r.lines[k]);
  r.lines = std::move(sorted);
}

}  // namespace

// Reads t_kin, column and densities from r, which must be set beforehand, and overwrites the rest.
void solve_model(const GridJob& job, ModelResult& r) {
  const Options& o = *job.options;
  nlte::Cloud cloud;
  cloud.t_kin = r.t_kin;
  cloud.column_cm2 = r.column;
  cloud.width_kms = o.width_kms;
  cloud.background_k = o.background_k;
  cloud.geometry = o.geometry;
  const std::vector<nlte::PartnerDensity> partners =
      partner_densities(*job.plan, r.densities, r.t_kin);
  const nlte::Problem problem = nlte::make_problem(*job.model, partners, cloud);
  const nlte::Solution s = solver.solve(
      problem, o.iteration_budget > 0 ? o.iteration_budget : nlte::default_iteration_budget);
  r.populations = s.populations;
  r.iterations = s.iterations;
  r.converged = s.converged;
  // The result may still hold the lines of a model from the block before.
  r.lines.clear();
  for (const std::size_t i : job.chosen) {
    const molfile::ModelLine& line = job.model->lines[i];
    r.lines.push_back(nlte::line_output(line, problem.lines[i],
                                        s.populations(line.upper - 1),
                                        s.populations(line.lower - 1), o.background_k,
                                        o.width_kms));
  }
  order_lines(job, r);
}

void run_grid(const GridJob& job, const Grid& grid, unsigned jobs,
              const std::function<void(const ModelResult&)>& deliver) {
  jobs = std::max(1u, jobs);
  // With 8 jobs a block is 2048 models; the last one may be shorter.
  const std::size_t block = std::size_t{256} * jobs;
  std::vector<ModelResult> results;
  for (std::size_t start = 0; start < grid.size(); start += block) {
    const std::size_t count = std::min(block, grid.size() - start);
    results.resize(count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      // The atomic counter gives each k to one thread only, so the elements of results need no
      // lock.
      for (std::size_t k = next++; k < count; k = next++) {
        grid.conditions(start + k, results[k]);
        solve_model(job, results[k]);
      }
    };
    if (jobs == 1 || count == 1) {
      work();
    } else {
      std::vector<std::thread> threads;
      const unsigned n = static_cast<unsigned>(std::min<std::size_t>(jobs, count));
      for (unsigned t = 0; t < n; ++t) threads.emplace_back(work);
      for (std::thread& t : threads) t.join();
    }
    for (const ModelResult& r : results) deliver(r);
  }
}

}  // namespace nltemodel
