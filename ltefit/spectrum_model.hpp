// The model spectrum as the fit sees it: ltespec's spectrum of the
// components (models loaded once), with the free and tied numbers set
// from the fitted values, on the observed channels.  One evaluation
// costs what an ltespec run on those channels costs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ltefit/free_parameters.hpp"
#include "ltespec/compute.hpp"
#include "ltespec/request.hpp"
#include "molfile/model.hpp"

namespace ltefit {

class SpectrumModel {
 public:
  // `models[k][s]` is the model of species s of component k; all are
  // kept by reference and must outlive this.
  SpectrumModel(const ltespec::Spectrum& spectrum, std::vector<ltespec::Component> components,
                const std::vector<std::vector<molfile::Model>>& models, const FreeSet& free,
                const lte::ChannelGrid& grid, std::vector<std::size_t> channels);

  // The model on the fitted channels at `values`; false when it is not
  // finite there.
  bool fitted(const std::vector<double>& values, std::vector<double>& out) const;

  // The whole spectrum at `values`, warnings said through `warn`.
  ltespec::SpectrumResult whole(const std::vector<double>& values,
                                void (*warn)(const std::string&)) const;

  // The components with the free numbers set to `values`.
  std::vector<ltespec::Component> components_at(const std::vector<double>& values) const;

  const std::vector<std::size_t>& channels() const { return channels_; }
  long evaluations() const { return evaluations_; }

 private:
  const ltespec::Spectrum& spectrum_;
  mutable std::vector<ltespec::Component> components_;
  const std::vector<std::vector<molfile::Model>>& models_;
  const FreeSet& free_;
  lte::ChannelGrid grid_;
  std::vector<std::size_t> channels_;
  mutable ltespec::SpectrumResult result_;
  mutable long evaluations_ = 0;
};

}  // namespace ltefit
