/*
 * Builds the two panels of the fit's picture, spectrum above and residuals below, as plot::Figure
 * values for a caller to draw. Both panels use the same channel centres in GHz, so their curves
 * line up channel by channel. The notes of the upper panel pair each free parameter with its
 * value, sigma and slot by index, so these lists must keep one order. Text that comes from the
 * user goes through plain() before it joins markup; the symbols and units are written as markup on
 * purpose.
 */
#include "ltefit/plot_output.hpp"

#include <cmath>

#include "cmdline/uncertain_number.hpp"
#include "cmdline/number_text.hpp"

namespace ltefit {

namespace {

// The grid works in Hz and the axis in GHz: a centre of 1.15e11 becomes 115.
std::vector<double> centres_ghz(const lte::ChannelGrid& grid) {
  std::vector<double> x(grid.count);
  for (std::size_t i = 0; i < grid.count; ++i) x[i] = grid.centre(i) / 1e9;
  return x;
}

plot::Series steps(const std::vector<double>& x, std::vector<double> y, std::string label) {
  plot::Series s;
  s.style = plot::Series::Style::steps;
  s.x = x;
  s.y = std::move(y);
  s.label = std::move(label);
  return s;
}

// Text drawn as written: the markup's "_" and "^" escaped.
std::string plain(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '_' || c == '^' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// A fitted value as a paper writes it: "N(dense)", "T_{ex}(dense)".
std::string symbol(const Slot& slot, const std::string& name) {
  // The part from the parenthesis on names the component and is kept with its brackets: key tex_k
  // with name "tex_k(dense)" gives "T_{ex}(dense)". A name without one gives the bare symbol. A
  // key not tested below is drawn as Δv, so a new kind of parameter needs its own line.
  const std::size_t open = name.find('(');
  const std::string whose = open == std::string::npos ? "" : plain(name.substr(open));
  if (slot.key == "column_cm2") return "N" + whose;
  if (slot.key == "tex_k") return "T_{ex}" + whose;
  if (slot.key == "vlsr_kms") return "v_{LSR}" + whose;
  return "Δv" + whose;
}

std::string unit_markup(const std::string& unit) { return unit == "cm-2" ? "cm^{-2}" : unit; }

}  // namespace

std::vector<plot::Figure> fit_figure(const ltespec::Observed& observed,
                                     const ltespec::SpectrumResult& model,
                                     const std::vector<Curve>& curves, const Report& report) {
  const std::vector<double> x = centres_ghz(observed.grid);
  plot::Figure top;
  top.y_label = "T_B (K)";
  top.title = "LTE fit of " + plain(report.observed_path);
  top.height_px = 480;
  plot::Series data = steps(x, observed.tb_k, "observed");
  data.muted = true;
  top.series.push_back(std::move(data));
  // The sum under the components, which are drawn over it.
  top.series.push_back(steps(x, model.total_k, curves.empty() ? "model" : "model (sum)"));
  for (const Curve& c : curves) top.series.push_back(steps(x, c.t_k, c.label));
  const fit::FitOutcome& f = *report.fit;
  const auto& ps = report.free->parameters;
  for (std::size_t j = 0; j < ps.size(); ++j) {
    // Parameters flagged log are written in scaled form with markup powers, the others as plain
    // numbers.
    std::string value =
        ps[j].log ? cmdline::scaled_with_uncertainty(f.values[j], f.sigma[j], cmdline::Powers::markup)
                  : cmdline::with_uncertainty(f.values[j], f.sigma[j]);
    top.notes.push_back(symbol(report.free->slots[j], ps[j].name) + " = " + value + " " +
                        unit_markup(ps[j].unit));
  }
  std::string chi;
  // Adding 0.0 turns a negative zero into 0, so no "-0" is printed.
  cmdline::append_significant(chi, f.chi2_red() + 0.0, 3);
  top.notes.push_back("χ^2_{red} = " + chi);

  plot::Figure bottom;
  bottom.x_label = "Frequency (GHz, LSRK)";
  bottom.y_label = "residual (K)";
  bottom.height_px = 220;
  // An observed NaN gives a NaN residual, so a missing channel stays missing here. The model must
  // hold a value for each observed channel.
  std::vector<double> residual(observed.grid.count);
  for (std::size_t i = 0; i < residual.size(); ++i)
    residual[i] = observed.tb_k[i] - model.total_k[i];
  plot::Series r = steps(x, residual, "");
  r.colour = 0;
  bottom.series.push_back(std::move(r));
  plot::Series zero;
  zero.style = plot::Series::Style::line;
  // The zero line needs only its two ends; front() and back() require at least one channel.
  zero.x = {x.front(), x.back()};
  zero.y = {0.0, 0.0};
  zero.muted = true;
  bottom.series.push_back(std::move(zero));
  return {top, bottom};
}

}  // namespace ltefit
