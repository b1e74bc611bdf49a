/*
 * Turns the models of a grid into one figure of excitation temperature against density. The grid
 * is first checked for a single varying density, above zero; the constructor then finds that
 * partner, see adds one point per model, and figure builds curves and notes from what was
 * collected. The x values and the series of the lines grow in step, so a point that cannot be
 * drawn is stored as NaN, not left out.
 */
#include "nltemodel/density_plot.hpp"

#include <cmath>
#include <limits>

#include "cmdline/number_text.hpp"
#include "molfile/collision_rates.hpp"

namespace nltemodel {

namespace {

// A partner as the figure writes it (plot/markup.hpp).
const char* partner_markup(int id) {
  static constexpr const char* names[] = {"H_2", "p-H_2", "o-H_2", "e^-", "H", "He", "H^+"};
  // The bounds check keeps the index inside names; an id outside the range gives an empty string.
  if (id < molfile::first_partner_id || id > molfile::last_partner_id) return "";
  return names[id - molfile::first_partner_id];
}

// The shortest text of `v`, a power of ten as the figure writes it:
// "20", "2.725", "10^{14}", "3.5×10^{14}".
std::string shown(double v) {
  std::string s;
  // Adding 0.0 turns -0 into 0, so no minus sign is shown. A text such as 3.5e+14 is then cut at
  // the e, loses its plus sign and becomes 3.5×10^{14}; a mantissa of exactly 1 is dropped.
  cmdline::append_shortest(s, v + 0.0);
  const std::size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  if (!exponent.empty() && exponent.front() == '+') exponent.erase(0, 1);
  const std::string power = "10^{" + exponent + "}";
  return mantissa == "1" ? power : mantissa + "×" + power;
}

// A point this many models apart or fewer is marked as well as joined.
constexpr std::size_t marked_points = 40;

}  // namespace

// Tests the shape of the grid before the values and returns the first reason found. Writing !(n >
// 0.0) refuses NaN as well as 0, whose logarithm is not finite. A partner with a single density
// may still be 0, since it is only quoted in a note.
std::string density_plot_refusal(const Options& options) {
  if (options.temperatures.size() != 1 || options.columns.size() != 1)
    return "--plot draws T_ex against one partner's density: give one -T and one -N value";
  std::size_t varying = 0;
  for (const DensityOption& d : options.densities)
    if (d.values.size() > 1) ++varying;
  if (varying != 1)
    return varying == 0
               ? "--plot draws T_ex against one partner's density: give it two densities or more"
               : "--plot draws T_ex against one partner's density: give the others one value each";
  for (const DensityOption& d : options.densities)
    if (d.values.size() > 1)
      for (const double n : d.values)
        if (!(n > 0.0))
          return "--plot draws T_ex against the logarithm of the density: every " + d.given +
                 " density must be above 0";
  return {};
}

DensityPlot::DensityPlot(const RunShape& run) : run_(run), tex_(run.lines.size()) {
  const std::vector<DensityOption>& d = run.options->densities;
  // With a grid that passed density_plot_refusal exactly one entry matches, so the loop needs no
  // early exit.
  for (std::size_t i = 0; i < d.size(); ++i)
    if (d[i].values.size() > 1) varying_ = i;
}

void DensityPlot::see(const ModelResult& m) {
  log_n_.push_back(std::log10(m.densities[varying_]));
  constexpr double gap = std::numeric_limits<double>::quiet_NaN();
  // m.lines is in output order, which --sort can change from model to model. With order = {2, 0,
  // 1}, lines[0] belongs to tex_[2], so a curve keeps following the same line.
  for (std::size_t k = 0; k < m.order.size(); ++k) {
    const nlte::LineOutput& r = m.lines[k];
    tex_[m.order[k]].push_back(m.converged && r.tex_finite && std::isfinite(r.tex) ? r.tex : gap);
  }
}

plot::Figure DensityPlot::figure() const {
  const Options& o = *run_.options;
  const DensityOption& d = o.densities[varying_];
  const std::string partner = partner_markup(d.id);
  plot::Figure fig;
  const std::string& molecule = run_.model->name;
  fig.title = (molecule.empty() ? std::string() : molecule + ": ") +
              "excitation temperature against n(" + partner + ")";
  fig.x_label = "log_{10} [n(" + partner + ") / cm^{-3}]";
  fig.y_label = "T_{ex} (K)";

  const double t_kin = o.temperatures.front();
  plot::Series kinetic;
  kinetic.style = plot::Series::Style::line;
  kinetic.muted = true;
  kinetic.label = "T_kin";
  for (const double x : log_n_) {
    kinetic.x.push_back(x);
    kinetic.y.push_back(t_kin);
  }
  fig.series.push_back(std::move(kinetic));

  const bool marked = log_n_.size() <= marked_points;
  for (std::size_t i = 0; i < run_.lines.size(); ++i) {
    plot::Series curve;
    curve.style = plot::Series::Style::line;
    curve.x = log_n_;
    curve.y = tex_[i];
    curve.label = run_.lines[i]->label;
    curve.colour = static_cast<int>(i);
    if (marked) {
      // The copy is made before curve is moved away. It keeps the colour, but its label is cleared
      // so that the line is named once.
      plot::Series points = curve;
      points.style = plot::Series::Style::points;
      points.label.clear();
      fig.series.push_back(std::move(curve));
      fig.series.push_back(std::move(points));
    } else {
      fig.series.push_back(std::move(curve));
    }
  }

  fig.notes.push_back("T_{kin} = " + shown(t_kin) + " K");
  // The partners that do not vary hold one density each, so front() is their whole list.
  for (std::size_t i = 0; i < o.densities.size(); ++i)
    if (i != varying_)
      fig.notes.push_back("n(" + std::string(partner_markup(o.densities[i].id)) +
                          ") = " + shown(o.densities[i].values.front()) + " cm^{-3}");
  const char* geometry = o.geometry == nlte::Geometry::sphere ? "uniform sphere"
                         : o.geometry == nlte::Geometry::lvg  ? "expanding sphere (lvg)"
                                                              : "slab";
  fig.notes.push_back("N = " + shown(o.columns.front()) + " cm^{-2}, Δv = " +
                      shown(o.width_kms) + " km/s, " + geometry);
  fig.notes.push_back("T_{bg} = " + shown(o.background_k) + " K");
  return fig;
}

}  // namespace nltemodel
