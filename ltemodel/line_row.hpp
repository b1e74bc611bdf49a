// One line of the output at one temperature and column density.
#pragma once

#include "lte/line.hpp"
#include "molfile/model.hpp"

namespace ltemodel {

struct LineRow {
  const molfile::ModelLine* line = nullptr;
  lte::LineResult result;  // tau, T_R, W and flux only with a column density
  double nu_per_w = 0;     // N_u per unit W, thin, cm-2 per K km/s
};

}  // namespace ltemodel
