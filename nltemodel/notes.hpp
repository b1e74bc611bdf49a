// What a run tells on standard error besides its output: inverted lines,
// models that did not converge, values beyond a double.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "nltemodel/output.hpp"

namespace nltemodel {

class RunNotes {
 public:
  explicit RunNotes(const RunShape& run) : run_(run), masers_(run.lines.size()) {}

  // Looks at one model as it is written.
  void see(const ModelResult& model);

  // Says it all, once the output is complete; returns whether every
  // model converged.
  bool tell() const;

  // Most models that did not converge named one by one.
  static constexpr std::size_t named_failures = 10;

 private:
  struct Maser {
    std::size_t models = 0;
    double lowest_tau = 0;
    std::string first;
  };
  const RunShape& run_;
  std::vector<Maser> masers_;  // per chosen line, in file order
  std::size_t models_ = 0;
  std::size_t failures_ = 0;
  std::vector<std::string> failed_;
  int budget_seen_ = 0;
  std::size_t not_finite_ = 0;
};

}  // namespace nltemodel
