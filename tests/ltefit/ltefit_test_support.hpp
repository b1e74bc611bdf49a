// Shared by ltefit's tests: a fit set up in-process as the program sets
// it up (a model file's text with free values, its molecules loaded once,
// the channels of its band), synthetic spectra made by the model plus
// seeded noise, and runs of the built program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fit/least_squares.hpp"
#include "ltefit/free_parameters.hpp"
#include "ltefit/spectrum_fit.hpp"
#include "ltefit/spectrum_model.hpp"
#include "ltefit/start_grid.hpp"
#include "ltespec/axis.hpp"
#include "ltespec/model_file.hpp"
#include "ltespec/species_names.hpp"
#include "molfile/load_model.hpp"
#include "support/process.hpp"

namespace ltefit_test {

inline const std::filesystem::path examples = ROTLINES_EXAMPLES;

struct Setup {
  ltespec::Request request;
  ltefit::FreeSet free;
  std::vector<std::vector<molfile::Model>> models;
  lte::ChannelGrid grid;
  std::unique_ptr<ltefit::SpectrumModel> model;
  fit::LeastSquaresProblem problem;
  std::vector<ltefit::Kind> kinds;
  std::vector<double> start;

  // The model on every channel at `values`.
  std::vector<double> spectrum_at(const std::vector<double>& values) const {
    std::vector<double> out;
    EXPECT_TRUE(model->fitted(values, out));
    return out;
  }
  // The data: the model at `truth` plus Gaussian noise of `sigma` K.
  void observe(const std::vector<double>& truth, double sigma, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::normal_distribution<double> normal(0.0, sigma);
    problem.data = spectrum_at(truth);
    for (double& d : problem.data) d += normal(engine);
    problem.sigma.assign(problem.data.size(), sigma);
  }
  fit::FitOutcome fit() const { return ltefit::fit_spectrum(problem, kinds, start, true); }
};

// A model file's text (its files taken from examples/), read with its
// free values; every channel of its band fitted.
inline std::unique_ptr<Setup> set_up(const std::string& toml) {
  auto s = std::make_unique<Setup>();
  std::string message;
  const std::string path = (examples / "fit_test.toml").string();
  EXPECT_EQ(ltespec::read_model_text(path, toml, s->request, message, true),
            ltespec::ModelStatus::read)
      << message;
  for (const ltespec::Component& c : s->request.components) {
    s->models.emplace_back(c.species.size());
    for (std::size_t k = 0; k < c.species.size(); ++k) {
      const ltespec::Species& sp = c.species[k];
      const molfile::LoadResult r =
          molfile::load_model(sp.file, sp.format, sp.partition_table, s->models.back()[k]);
      EXPECT_EQ(r.status, molfile::LoadStatus::loaded) << r.message;
    }
  }
  EXPECT_TRUE(ltespec::name_components(s->request.components, s->models, message)) << message;
  EXPECT_TRUE(ltefit::free_parameters(s->request, path, s->free, message)) << message;
  std::string error;
  const ltespec::Spectrum& sp = s->request.spectrum;
  EXPECT_TRUE(ltespec::band_channels(sp.fmin_ghz, sp.fmax_ghz, sp.channel_mhz, s->grid, error))
      << error;
  std::vector<std::size_t> channels(s->grid.count);
  for (std::size_t i = 0; i < channels.size(); ++i) channels[i] = i;
  s->model = std::make_unique<ltefit::SpectrumModel>(sp, s->request.components, s->models, s->free,
                                                     s->grid, channels);
  s->problem.parameters = s->free.parameters;
  const ltefit::SpectrumModel* m = s->model.get();
  s->problem.model = [m](const std::vector<double>& v, std::vector<double>& out) {
    return m->fitted(v, out);
  };
  for (const ltefit::Slot& slot : s->free.slots)
    s->kinds.push_back(slot.key == "column_cm2" ? ltefit::Kind::column
                       : slot.key == "tex_k"    ? ltefit::Kind::temperature
                                                : ltefit::Kind::other);
  for (const fit::BoundedParameter& p : s->free.parameters) s->start.push_back(p.start);
  return s;
}

inline testsupport::ProcessResult run_ltefit(const testsupport::TempDir& dir,
                                             const std::vector<std::string>& args) {
  return testsupport::run_process(LTEFIT_PATH, "", dir.path(), 120, args);
}

}  // namespace ltefit_test
