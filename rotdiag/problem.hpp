// What is to be fitted: measured lines of one molecule's model, and the
// conditions the methods share.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace rotdiag {

enum class Method {
  diagram,  // the rotation diagram: thin lines, the background
  opacity,  // the diagram with each N_u corrected for its optical depth
  lte       // the exact model fitted to W directly
};

// "diagram", "opacity", "lte".
std::string_view method_name(Method m);

// One measured line, matched to a line of the model.
struct Measurement {
  std::size_t line = 0;   // index into Model::lines
  double w_kkms = 0;      // integrated intensity, K km/s
  double sigma_kkms = 0;  // its 1 sigma; 0 when the file gives none
  int row = 0;            // 1-based line of the measured file
};

struct Problem {
  const molfile::Model* model = nullptr;
  const lte::Partition* partition = nullptr;  // Q(T) of the model
  std::vector<Measurement> lines;
  bool with_sigma = false;     // every line has sigma_kkms > 0
  double background_k = 0;     // T_bg, K (0: none)
  double width_kms = 0;        // FWHM, km/s; 0 when not given (diagram only)

  const molfile::ModelLine& line(std::size_t i) const { return model->lines[lines[i].line]; }
};

}  // namespace rotdiag
