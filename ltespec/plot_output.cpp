#include "ltespec/plot_output.hpp"

#include <algorithm>
#include <string>

#include "cmdline/number_text.hpp"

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
  fig.x_label = "Velocity (km/s, LSRK, " + std::string(lte::convention_name(convention)) + ")";
  std::string rest;
  cmdline::append_shortest(rest, rest_hz / 1e9);
  fig.top_label = "Frequency (GHz, LSRK; rest " + rest + " GHz)";
  fig.to_top = [=](double v) { return lte::shifted_frequency(convention, v, rest_hz) / 1e9; };
  fig.from_top = [=](double ghz) { return lte::velocity_kms(convention, ghz * 1e9, rest_hz); };
}

}  // namespace

plot::Figure spectrum_figure(const SpectrumResult& result, const std::vector<Component>& components,
                             const Observed* observed) {
  plot::Figure fig;
  fig.x_label = "Frequency (GHz, LSRK)";
  fig.y_label = "T_B (K)";
  fig.title = "LTE spectrum";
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
  if (result.components.size() > 1) {
    for (const ComponentSpectrum& c : result.components) {
      plot::Series s;
      s.style = plot::Series::Style::steps;
      s.x = x;
      s.y = c.t_k;
      s.label = c.name;
      fig.series.push_back(std::move(s));
    }
  }
  plot::Series total;
  total.style = plot::Series::Style::steps;
  total.x = x;
  total.y = result.total_k;
  total.label = result.components.size() > 1 ? "sum" : result.components.front().name;
  fig.series.push_back(std::move(total));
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
