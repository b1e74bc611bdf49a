/*
 * Computes the model spectrum for a set of fitted values, in two ways. fitted() serves the solver:
 * it reuses the stored components and result between calls, counts itself and picks out the fitted
 * channels. whole() works on copies, is not counted and returns the full spectrum with its
 * warnings.
 */
#include "ltefit/spectrum_model.hpp"

#include <cmath>
#include <utility>

namespace ltefit {

namespace {

// The fit's evaluations say nothing: the warnings of the answer are said
// once, by whole().
void quiet(const std::string&) {}

}  // namespace

SpectrumModel::SpectrumModel(const ltespec::Spectrum& spectrum,
                             std::vector<ltespec::Component> components,
                             const std::vector<std::vector<molfile::Model>>& models,
                             const FreeSet& free, const lte::ChannelGrid& grid,
                             std::vector<std::size_t> channels)
    : spectrum_(spectrum),
      components_(std::move(components)),
      models_(models),
      free_(free),
      grid_(grid),
      channels_(std::move(channels)) {}

std::vector<ltespec::Component> SpectrumModel::components_at(const std::vector<double>& values) const {
  std::vector<ltespec::Component> c = components_;
  apply(free_, values, c);
  return c;
}

bool SpectrumModel::fitted(const std::vector<double>& values, std::vector<double>& out) const {
  // Writes into the mutable members, although the method is const, to spare a copy per evaluation;
  // one object must therefore not run two evaluations at once.
  apply(free_, values, components_);
  ++evaluations_;
  ltespec::compute_spectrum(spectrum_, components_, models_, grid_, result_, quiet);
  out.resize(channels_.size());
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    out[i] = result_.total_k[channels_[i]];
    // Stops at the first value that is not finite, leaving the later entries of `out` without this
    // spectrum's values, so `out` is usable only on true.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

ltespec::SpectrumResult SpectrumModel::whole(const std::vector<double>& values,
                                             void (*warn)(const std::string&)) const {
  ltespec::SpectrumResult r;
  ltespec::compute_spectrum(spectrum_, components_at(values), models_, grid_, r, warn);
  return r;
}

}  // namespace ltefit
