/*
 * Builds the plot from a finished fit: the rows give the measured and model points and the highest
 * energy, which then sets how far the fitted line is drawn. That line is computed from N, T and
 * Q(T), not from a stored slope, so the same code serves the three methods. The report's problem
 * and fit have to be set, and T must be known.
 */
#include "rotdiag/diagram_figure.hpp"

#include <algorithm>
#include <cmath>

#include "cmdline/uncertain_number.hpp"

namespace rotdiag {

using cmdline::Powers;
using cmdline::two_digits;
using cmdline::scaled_with_uncertainty;
using cmdline::with_uncertainty;

namespace {

// Points of the fitted line: enough that it reads as straight, from E_u =
// 0 to a little beyond the highest line.
constexpr int line_points = 64;

}  // namespace

plot::Figure diagram_figure(const Report& report) {
  const Problem& p = *report.problem;
  const Fit& f = *report.fit;
  plot::Figure fig;
  fig.title = (report.molecule.empty() ? std::string("Rotation diagram")
                                       : report.molecule + ": rotation diagram") +
              " (method " + std::string(method_name(f.method)) + ")";
  fig.x_label = "E_u (K)";
  fig.y_label = "ln(N_u/g_u / cm^{-2})";

  plot::Series measured;
  measured.style = plot::Series::Style::points_with_error_bars;
  switch (f.method) {
    case Method::diagram: measured.label = "measured (thin)"; break;
    case Method::opacity: measured.label = "measured, corrected for τ₀"; break;
    case Method::lte: measured.label = "measured (read as thin)"; break;
  }
  plot::Series model;
  model.style = plot::Series::Style::points;
  model.label = "model W (read as thin)";
  double highest = 0.0;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const LineFit& lf = f.lines[i];
    const double eu = lf.eu_k;
    // A NaN energy leaves the maximum as it was, since the comparison inside std::max is then
    // false.
    highest = std::max(highest, eu);
    // Left-out rows get no measured point but still count towards the highest energy and the model
    // points.
    if (lf.used && std::isfinite(lf.y)) {
      measured.x.push_back(eu);
      measured.y.push_back(lf.y);
      measured.y_error.push_back(lf.sigma_y);
    }
    model.x.push_back(eu);
    model.y.push_back(lf.model_y);
  }

  plot::Series fitted;
  fitted.style = plot::Series::Style::line;
  fitted.label = f.method == Method::lte ? "LTE populations at the fit" : "fit";
  // ln(N/Q(T)), the line's value at E_u = 0.
  const double intercept = f.ln_n - p.partition->at(f.t_k).ln_q;
  const double end = highest * 1.05;
  // Both ends are included, which makes 65 points. With T = 50 K and a highest energy of 200 K the
  // line ends at 210 K, 4.2 below the intercept.
  for (int k = 0; k <= line_points; ++k) {
    const double x = end * k / line_points;
    fitted.x.push_back(x);
    fitted.y.push_back(intercept - x / f.t_k);
  }

  fig.series.push_back(std::move(fitted));
  fig.series.push_back(std::move(measured));
  // Gathered whatever the method but shown for lte alone; with the other two these points lie on
  // the fitted line and would add nothing.
  if (f.method == Method::lte) fig.series.push_back(std::move(model));

  fig.notes.push_back("T = " + with_uncertainty(f.t_k, report.t_sigma_k()) + " K");
  fig.notes.push_back("N = " +
                      scaled_with_uncertainty(report.n_cm2(), report.n_sigma_cm2(),
                                              Powers::markup) +
                      " cm^{-2}");
  fig.notes.push_back("χ^2_{red} = " + two_digits(f.chi2_red()) + ", " +
                      std::to_string(f.used) + " lines");
  return fig;
}

}  // namespace rotdiag
