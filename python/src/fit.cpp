// rotlines._core.fit: rotdiag's fit of T and N to measured lines.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "cmdline/number_text.hpp"
#include "python/src/bindings.hpp"
#include "python/src/fit_problem.hpp"
#include "rotdiag/fit_method.hpp"
#include "rotdiag/monte_carlo.hpp"
#include "rotdiag/partition_warnings.hpp"
#include "rotdiag/report.hpp"

namespace py = pybind11;

namespace rotlines_py {

namespace {

std::string shortest(double v) {
  std::string s;
  // Adding 0.0 turns a negative zero into a plain one, so no "-0" shows up in a warning.
  cmdline::append_shortest(s, v + 0.0);
  return s;
}

py::array_t<double> three(const std::array<double, 3>& v) {
  py::array_t<double> a(3);
  for (py::ssize_t i = 0; i < 3; ++i) a.mutable_at(i) = v[static_cast<std::size_t>(i)];
  return a;
}

}  // namespace

// (result dict, warnings).  `csv` holds the measured lines (rotdiag's
// measured-file columns); a fit that ends without an answer is a result
// with converged False and `why`, its values NaN.
py::tuple fit(const MoleculeHandle& mol, const std::string& csv, const std::string& method,
              double width_kms, double background_k, double match_mhz, int draws,
              std::uint64_t seed) {
  const FitSettings settings = fit_settings(method, width_kms, background_k, match_mhz);
  if (draws < 0) throw py::value_error("monte_carlo must be 0 or above");
  const rotdiag::MeasuredFile measured = measured_lines(mol, csv, settings);
  std::vector<std::string> warnings;
  for (const molfile::ReadError& note : measured.notes)
    warnings.push_back(row_message(note.line, note.what));

  // The model and partition are borrowed from mol, which must outlive the problem; the lines are
  // copied.
  rotdiag::Problem problem;
  problem.model = &mol.model();
  problem.partition = &mol.partition();
  problem.lines = measured.lines;
  problem.with_sigma = measured.with_sigma;
  problem.background_k = settings.background_k;
  problem.width_kms = settings.width_kms;
  // This loop only warns: the line stays in problem.lines.
  if (settings.method != rotdiag::Method::lte)
    for (const rotdiag::Measurement& m : problem.lines)
      if (m.w_kkms <= 0.0)
        warnings.push_back(row_message(m.row, "w_kkms " + shortest(m.w_kkms) +
                                                  " is not above 0: the line is left out of "
                                                  "the diagram"));
  // Checked before the fit, so a request that cannot be met costs no computing.
  if (draws > 0 && !problem.with_sigma)
    throw py::value_error("monte_carlo redraws W from sigma_kkms, which measured does not give");

  rotdiag::Fit f;
  rotdiag::MonteCarlo mc;
  {
    // Other Python threads may run during the fit, so nothing in this block may touch a Python
    // object; the lock is held again before the dicts are built.
    py::gil_scoped_release unlocked;
    f = rotdiag::fit_method(problem, settings.method);
    // The draws need a fit with status done, but f.converged is not asked, so they also run on one
    // that has not converged.
    if (f.status == rotdiag::FitStatus::done && draws > 0)
      mc = rotdiag::run_monte_carlo(problem, f, draws, seed);
  }
  py::dict d;
  d["method"] = std::string(rotdiag::method_name(settings.method));
  d["iterations"] = f.iterations;
  d["used"] = f.used;
  const double nan = rotdiag::not_known;
  // Returns with fewer keys: uncertainty, lines and monte_carlo are absent, even when draws were
  // asked for.
  if (f.status != rotdiag::FitStatus::done) {
    d["converged"] = false;
    d["why"] = f.why;
    for (const char* key : {"t_k", "t_sigma_k", "n_cm2", "n_sigma_cm2", "chi2_red"}) d[key] = nan;
    py::array_t<double> cov({2, 2});
    for (py::ssize_t i = 0; i < 4; ++i) cov.mutable_data()[i] = nan;
    d["covariance"] = cov;
    return py::make_tuple(d, warnings);
  }
  // These depend on the fitted temperature, so they can only follow a fit that is done.
  for (const std::string& w : rotdiag::partition_warnings(mol.model(), f.t_k,
                                                          mol.partition().at(f.t_k)))
    warnings.push_back(w);
  // The report holds pointers to problem and f, so both must stay alive while it is asked for
  // values.
  rotdiag::Report report;
  report.problem = &problem;
  report.fit = &f;
  // May still be false here; the numbers are then given all the same, where fit_map leaves such a
  // pixel NaN.
  d["converged"] = f.converged;
  d["why"] = f.why;
  d["t_k"] = f.t_k;
  d["t_sigma_k"] = report.t_sigma_k();
  d["n_cm2"] = report.n_cm2();
  d["n_sigma_cm2"] = report.n_sigma_cm2();
  d["chi2_red"] = f.chi2_red();
  d["uncertainty"] = f.scaled ? "scatter" : "sigma";
  py::array_t<double> cov({2, 2});
  // Index 0 stands for ln N and 1 for T, so the first variance is that of ln N, not of N.
  cov.mutable_at(0, 0) = f.var_ln_n;
  cov.mutable_at(0, 1) = f.cov_ln_n_t;
  cov.mutable_at(1, 0) = f.cov_ln_n_t;
  cov.mutable_at(1, 1) = f.var_t;
  d["covariance"] = cov;
  // The arrays follow the order of f.lines, so index i means the same line in each of them.
  const auto n = static_cast<py::ssize_t>(f.lines.size());
  py::array_t<bool> used(n);
  py::array_t<double> eu(n), residual(n), tau(n), w_model(n);
  for (py::ssize_t i = 0; i < n; ++i) {
    const rotdiag::LineFit& l = f.lines[static_cast<std::size_t>(i)];
    used.mutable_at(i) = l.used;
    eu.mutable_at(i) = l.eu_k;
    residual.mutable_at(i) = l.residual;
    tau.mutable_at(i) = l.tau;
    w_model.mutable_at(i) = l.w_model;
  }
  py::dict lines;
  lines["used"] = used;
  lines["eu_k"] = eu;
  lines["residual"] = residual;
  lines["tau"] = tau;
  lines["w_model"] = w_model;
  d["lines"] = lines;
  // Fits without an answer have returned above, so with draws above 0 mc has been filled by now.
  if (draws > 0) {
    py::dict m;
    m["draws"] = mc.draws;
    m["fitted"] = mc.fitted();
    m["left_out"] = mc.left_out;
    m["failed"] = mc.failed;
    m["t_k"] = three(mc.t_k);
    m["n_cm2"] = three(mc.n_cm2);
    d["monte_carlo"] = m;
  }
  return py::make_tuple(d, warnings);
}

void bind_fit(py::module_& m) {
  // The names match the parameters of fit by position, so both lists must change together; none
  // has a default, so a caller passes them all.
  m.def("fit", &fit, py::arg("molecule"), py::arg("csv"), py::arg("method"), py::arg("width_kms"),
        py::arg("background_k"), py::arg("match_mhz"), py::arg("draws"), py::arg("seed"));
}

}  // namespace rotlines_py
