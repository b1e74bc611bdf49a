#include "ltespec/plot_output.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "cmdline/number_text.hpp"
#include "physics/constants.hpp"
#include "ltespec/species_names.hpp"

namespace ltespec {

namespace {

std::string significant(double v) {
  std::string s;
  cmdline::append_significant(s, v + 0.0, 3);
  return s;
}

std::vector<double> centres_ghz(const lte::ChannelGrid& grid) {
  std::vector<double> x(grid.count);
  for (std::size_t i = 0; i < grid.count; ++i) x[i] = grid.centre(i) / 1e9;
  return x;
}

// The molecule a species is of: its file's own name for it, else the
// file's stem (not the name of its column, which may be the component's).
std::string molecule_of(const Species& sp, const molfile::Model& model) {
  std::string own = molecule_name(model);
  return own.empty() ? file_stem(sp.file) : own;
}

// The molecules of the run, each once, in order: "CO + 13CO".
std::string molecules_title(const std::vector<Component>& components,
                            const std::vector<std::vector<molfile::Model>>& models) {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < components.size(); ++k) {
    for (std::size_t s = 0; s < components[k].species.size(); ++s) {
      std::string name = molecule_of(components[k].species[s], models[k][s]);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  std::string title;
  for (const std::string& name : names) title += (title.empty() ? "" : " + ") + name;
  return title;
}

// The channel whose centre is nearest `ghz`, or x.size() when `ghz` lies
// outside the centres.
std::size_t channel_of(const std::vector<double>& x, double ghz) {
  if (x.empty() || !(ghz >= x.front() && ghz <= x.back())) return x.size();
  auto it = std::lower_bound(x.begin(), x.end(), ghz);
  std::size_t i = static_cast<std::size_t>(it - x.begin());
  if (i > 0 && (i == x.size() || ghz - x[i - 1] < x[i] - ghz)) --i;
  return i;
}

constexpr std::size_t most_labels = 300;

// The width of channel i, from its centre's neighbours.
double spacing(const std::vector<double>& x, std::size_t i) {
  if (x.size() < 2) return 0;
  return i + 1 < x.size() ? x[i + 1] - x[i] : x[i] - x[i - 1];
}

// A label over the sum for each line whose species brings at least
// label_fraction of `peak` to the line's channel: its share of its
// component's brightness there, by its share of the opacity; the label
// stands over the sum's highest channel within half the line's width of
// it (the peak the line makes or joins).  A line seen
// in several components is named once: where it makes a peak of its
// component's curve rather than sits on another line's shoulder, and of
// those where it is brightest.
void line_labels(const SpectrumResult& result, const std::vector<Component>& components,
                 const std::vector<std::vector<molfile::Model>>& models,
                 const std::vector<double>& x, double peak, plot::Figure& fig) {
  std::vector<char> peaked;  // per label: its line makes a peak of its component
  std::unordered_map<std::string, std::size_t> index;  // label text -> its place
  for (std::size_t k = 0; k < components.size() && k < result.components.size(); ++k) {
    const Component& c = components[k];
    const ComponentSpectrum& cs = result.components[k];
    for (std::size_t s = 0; s < c.species.size(); ++s) {
      const std::vector<double>& tau = cs.species_tau(s);
      const std::string name = molecule_of(c.species[s], models[k][s]);
      for (const molfile::ModelLine& line : models[k][s].lines) {
        double ghz =
            lte::shifted_frequency(result.axis.convention, c.vlsr_kms, line.freq_hz) / 1e9;
        std::size_t i = channel_of(x, ghz);
        if (i == x.size()) continue;
        double share = cs.tau[i] > 0 ? std::clamp(tau[i] / cs.tau[i], 0.0, 1.0) : 1.0;
        double t = std::fabs(cs.t_k[i]) * share;
        if (!(t >= label_fraction * peak)) continue;
        // Over the sum's highest channel within half a line width.
        const double half_ghz = ghz * c.fwhm_kms / 2 / phys::si::light_speed_kms;
        std::size_t top = i;
        for (std::size_t j = i; j > 0 && x[j - 1] >= ghz - half_ghz; --j)
          if (result.total_k[j - 1] > result.total_k[top]) top = j - 1;
        for (std::size_t j = i + 1; j < x.size() && x[j] <= ghz + half_ghz; ++j)
          if (result.total_k[j] > result.total_k[top]) top = j;
        // Does its own component peak at the line (within a quarter of
        // the width), or is the line on the shoulder of a brighter one?
        std::size_t climb = i;
        while (climb + 1 < x.size() && cs.t_k[climb + 1] > cs.t_k[climb]) ++climb;
        if (climb == i)
          while (climb > 0 && cs.t_k[climb - 1] > cs.t_k[climb]) --climb;
        const bool peaks = std::fabs(x[climb] - ghz) <= std::max(half_ghz / 2, spacing(x, i));
        plot::Label label{x[top], std::max(result.total_k[top], 0.0),
                          line.label.empty() ? name : name + " " + line.label, t};
        auto [same, fresh] = index.try_emplace(label.text, fig.labels.size());
        if (fresh) {
          fig.labels.push_back(std::move(label));
          peaked.push_back(peaks);
        } else {
          // A line seen in several components: named where it makes a
          // peak of its own, the brightest such.
          const std::size_t at = same->second;
          if (std::pair(peaks, t) > std::pair(bool(peaked[at]), fig.labels[at].weight)) {
            fig.labels[at] = std::move(label);
            peaked[at] = peaks;
          }
        }
      }
    }
  }
  // Far fewer fit on a plot than a forest of lines may offer: the
  // placing is given the brightest most_labels.
  if (fig.labels.size() > most_labels) {
    std::nth_element(fig.labels.begin(),
                     fig.labels.begin() + static_cast<std::ptrdiff_t>(most_labels),
                     fig.labels.end(), [](const plot::Label& a, const plot::Label& b) {
                       return a.weight > b.weight;
                     });
    fig.labels.resize(most_labels);
  }
}

// The figure drawn against velocity about the axis's rest frequency, the
// frequency on the top scale: each series' x turned into velocity, its
// points reversed so that x ascends.
void against_velocity(const SpectralAxis& axis, plot::Figure& fig) {
  const double rest_hz = *axis.rest_hz;
  const lte::VelocityConvention convention = axis.convention;
  for (plot::Series& s : fig.series) {
    for (double& x : s.x) x = lte::velocity_kms(convention, x * 1e9, rest_hz);
    std::reverse(s.x.begin(), s.x.end());
    std::reverse(s.y.begin(), s.y.end());
    std::reverse(s.y_error.begin(), s.y_error.end());
  }
  for (plot::Label& l : fig.labels) l.x = lte::velocity_kms(convention, l.x * 1e9, rest_hz);
  fig.x_label = "Velocity (km/s, LSRK, " + std::string(lte::convention_name(convention)) + ")";
  std::string rest;
  cmdline::append_shortest(rest, rest_hz / 1e9);
  fig.top_label = "Frequency (GHz, LSRK; rest " + rest + " GHz)";
  fig.to_top = [=](double v) { return lte::shifted_frequency(convention, v, rest_hz) / 1e9; };
  fig.from_top = [=](double ghz) { return lte::velocity_kms(convention, ghz * 1e9, rest_hz); };
}

}  // namespace

plot::Figure spectrum_figure(const SpectrumResult& result, const std::vector<Component>& components,
                             const std::vector<std::vector<molfile::Model>>& models,
                             const Observed* observed, const std::optional<std::string>& title) {
  plot::Figure fig;
  fig.x_label = "Frequency (GHz, LSRK)";
  fig.y_label = "T_B (K)";
  fig.title = title ? *title : molecules_title(components, models);
  if (observed) {
    plot::Series s;
    s.style = plot::Series::Style::steps;
    s.x = centres_ghz(observed->grid);
    s.y = observed->tb_k;
    s.label = "observed";
    s.muted = true;
    fig.series.push_back(std::move(s));
  }
  const std::vector<double> x = centres_ghz(result.grid);
  const bool several = result.components.size() > 1;
  // The sum first, under the components: a tinted area with a black
  // edge, each component's curve over it.
  plot::Series total;
  total.style = plot::Series::Style::steps;
  total.x = x;
  total.y = result.total_k;
  total.label = several ? "sum" : result.components.front().name;
  if (several) {
    total.filled = true;
    total.colour = 6;
  }
  fig.series.push_back(std::move(total));
  if (several) {
    for (const ComponentSpectrum& c : result.components) {
      plot::Series s;
      s.style = plot::Series::Style::steps;
      s.x = x;
      s.y = c.t_k;
      s.label = c.name;
      fig.series.push_back(std::move(s));
    }
  }
  double peak = 0;
  for (double t : result.total_k) peak = std::max(peak, std::fabs(t));
  if (peak < faint_k) {
    std::string at;
    cmdline::append_significant(at, peak, 2);
    fig.notes.push_back("The whole spectrum is below 1 µK (largest |T_B| " + at +
                        " K): nothing to see at this scale");
    if (!observed) {
      fig.y_lo = -faint_k;
      fig.y_hi = faint_k;
    }
  } else {
    line_labels(result, components, models, x, peak, fig);
  }
  for (const Component& c : components) {
    std::string note = c.name + ": N = ";
    for (std::size_t k = 0; k < c.species.size(); ++k) {
      if (c.species.size() > 1) note += (k > 0 ? ", " : "") + c.species[k].name + " ";
      note += significant(c.species[k].column_cm2);
    }
    note += " cm^{-2}, T_{ex} = " + significant(c.tex_k) + " K, Δv = " +
            significant(c.fwhm_kms) + " km/s";
    if (c.vlsr_kms != 0.0) note += ", v = " + significant(c.vlsr_kms) + " km/s";
    if (c.size_arcsec > 0.0) note += ", " + significant(c.size_arcsec) + "\"";
    fig.notes.push_back(std::move(note));
  }
  if (result.axis.x_velocity && result.axis.rest_hz) against_velocity(result.axis, fig);
  return fig;
}

}  // namespace ltespec
