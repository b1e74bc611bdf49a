// One model of a run: its conditions and what the solver found.
#pragma once

#include <cstddef>
#include <vector>

#include <Eigen/Dense>

#include "nlte/line_output.hpp"

namespace nltemodel {

struct ModelResult {
  double t_kin = 0;
  std::vector<double> densities;  // one per -n, in order
  double column = 0;
  Eigen::VectorXd populations;
  int iterations = 0;
  bool converged = false;
  std::vector<nlte::LineOutput> lines;  // the chosen lines, in output order
  std::vector<std::size_t> order;       // their positions among the chosen lines
};

}  // namespace nltemodel
