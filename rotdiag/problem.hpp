// What is to be fitted: measured lines of one molecule's model, and the
// conditions the methods share.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "lte/partition.hpp"
#include "lte/window_integral.hpp"
#include "molfile/model.hpp"

namespace rotdiag {

enum class Method {
  diagram,  // the rotation diagram: thin lines, the background
  opacity,  // the diagram with each N_u corrected for its optical depth
  lte       // the exact model fitted to W directly
};

// "diagram", "opacity", "lte".
std::string_view method_name(Method m);

// A measured row that names a window of frequencies: the group of lines
// whose brightness it integrates (hyperfine satellites, a blend).
struct Group {
  lte::Window window;
  // The lines of the model that reach into the window (their centre
  // within it, or, with a line width, within lte::window_reach_fwhm FWHM
  // of it) and each one's measure in it: nu_l / nu_ref times the share of
  // its profile inside the window (1 for a centre inside without a width),
  // so that a thin line adds measure x its single-line W.
  std::vector<std::size_t> lines;
  std::vector<double> measure;
  // What the outputs show for the row: its label (the file's, or the
  // window's edges) and nu_ref; no levels, E_u or g_u.
  molfile::ModelLine shown;
};

// One measured row: a line matched to a line of the model, or a window.
struct Measurement {
  std::size_t line = 0;   // index into Model::lines (a window: its first line)
  double w_kkms = 0;      // integrated intensity, K km/s
  double sigma_kkms = 0;  // its 1 sigma; 0 when the file gives none
  int row = 0;            // 1-based line of the measured file
  std::shared_ptr<const Group> group;  // set for a window
};

struct Problem {
  const molfile::Model* model = nullptr;
  const lte::Partition* partition = nullptr;  // Q(T) of the model
  std::vector<Measurement> lines;
  bool with_sigma = false;     // every line has sigma_kkms > 0
  double background_k = 0;     // T_bg, K (0: none)
  double width_kms = 0;        // FWHM, km/s; 0 when not given (diagram only)

  // The row's line, or the stand-in of its window (Group::shown).
  const molfile::ModelLine& line(std::size_t i) const {
    return lines[i].group ? lines[i].group->shown : model->lines[lines[i].line];
  }
};

}  // namespace rotdiag
