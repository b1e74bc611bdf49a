// The spectrum drawn: brightness against frequency, or against velocity
// with the frequency on the top scale (result.axis.x_velocity), each
// component's contribution as its own curve over the observed spectrum
// (grey, under the models) when there is one.  With several components
// their sum is a tinted area under them, each component's curve drawn
// over it.
//
// The title is `title` when given, else the molecules' names ("CO +
// 13CO").  The lines whose share of the brightness at their channel
// reaches label_fraction of the spectrum's peak are named over the sum
// ("CO 2 - 1"; the plot module drops the labels that would touch).  A
// spectrum whose every channel is below 1 uK in magnitude is drawn on a
// scale of +-1 uK with a note saying so, not stretched to show its
// rounding noise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ltespec/compute.hpp"
#include "ltespec/observed.hpp"
#include "molfile/model.hpp"
#include "plot/figure.hpp"

namespace ltespec {

// A line is labelled when it brings at least this fraction of the peak
// of the summed spectrum to its channel.
inline constexpr double label_fraction = 0.05;

// Below this (K) in every channel, the spectrum is said to be nothing.
inline constexpr double faint_k = 1e-6;

// models[k][s] is the model of species s of component k.
plot::Figure spectrum_figure(const SpectrumResult& result, const std::vector<Component>& components,
                             const std::vector<std::vector<molfile::Model>>& models,
                             const Observed* observed,
                             const std::optional<std::string>& title = std::nullopt);

}  // namespace ltespec
