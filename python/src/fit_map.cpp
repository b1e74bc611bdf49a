// rotlines._core.fit_map: rotdiag's fit in every pixel of a map, on all
// cores.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "python/src/bindings.hpp"
#include "python/src/fit_problem.hpp"
#include "python/src/parallel.hpp"
#include "rotdiag/fit_method.hpp"
#include "rotdiag/report.hpp"

namespace py = pybind11;

namespace rotlines_py {

namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

}  // namespace

// Maps (flat, one value per pixel) of t_k, t_sigma_k, n_cm2, n_sigma_cm2,
// chi2_red, used and converged.  `csv` names the lines, one row each,
// with w_kkms and sigma_kkms 1 (rotdiag's measured-file columns); `w` and
// `sigma` are (lines, pixels).  A pixel takes its lines whose W is
// finite and whose sigma is finite and above 0; a pixel whose fit ends
// without an answer, or that has no such line, is NaN throughout and not
// converged.  Each pixel's fit is the one `fit` makes of its lines.
py::dict fit_map(const MoleculeHandle& mol, const std::string& csv, Values w, Values sigma,
                 const std::string& method, double width_kms, double background_k,
                 double match_mhz, unsigned threads) {
  const FitSettings settings = fit_settings(method, width_kms, background_k, match_mhz);
  const rotdiag::MeasuredFile named = measured_lines(mol, csv, settings);
  const std::size_t count = named.lines.size();
  if (w.ndim() != 2 || sigma.ndim() != 2 || static_cast<std::size_t>(w.shape(0)) != count ||
      w.shape(0) != sigma.shape(0) || w.shape(1) != sigma.shape(1))
    throw py::value_error("w and sigma must both have the shape (lines, pixels)");
  const auto pixels = static_cast<std::size_t>(w.shape(1));
  const double* wv = w.data();
  const double* sv = sigma.data();
  const auto n = static_cast<py::ssize_t>(pixels);
  py::array_t<double> t(n), t_sigma(n), col(n), col_sigma(n), chi2(n);
  py::array_t<long> used(n);
  py::array_t<bool> converged(n);
  double* out_t = t.mutable_data();
  double* out_ts = t_sigma.mutable_data();
  double* out_n = col.mutable_data();
  double* out_ns = col_sigma.mutable_data();
  double* out_chi2 = chi2.mutable_data();
  long* out_used = used.mutable_data();
  bool* out_ok = converged.mutable_data();
  {
    py::gil_scoped_release unlocked;
    parallel_blocks(pixels, thread_count(threads), [&](std::size_t, std::size_t begin,
                                                       std::size_t end) {
      rotdiag::Problem problem;
      problem.model = &mol.model();
      problem.partition = &mol.partition();
      problem.with_sigma = true;
      problem.background_k = settings.background_k;
      problem.width_kms = settings.width_kms;
      for (std::size_t p = begin; p < end; ++p) {
        problem.lines.clear();
        for (std::size_t j = 0; j < count; ++j) {
          const double wj = wv[j * pixels + p], sj = sv[j * pixels + p];
          if (!std::isfinite(wj) || !std::isfinite(sj) || !(sj > 0.0)) continue;
          rotdiag::Measurement m = named.lines[j];
          m.w_kkms = wj;
          m.sigma_kkms = sj;
          problem.lines.push_back(std::move(m));
        }
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        out_t[p] = out_ts[p] = out_n[p] = out_ns[p] = out_chi2[p] = nan;
        out_used[p] = 0;
        out_ok[p] = false;
        if (problem.lines.empty()) continue;
        const rotdiag::Fit f = rotdiag::fit_method(problem, settings.method);
        if (f.status != rotdiag::FitStatus::done || !f.converged) continue;
        rotdiag::Report report;
        report.problem = &problem;
        report.fit = &f;
        out_t[p] = f.t_k;
        out_ts[p] = report.t_sigma_k();
        out_n[p] = report.n_cm2();
        out_ns[p] = report.n_sigma_cm2();
        out_chi2[p] = f.chi2_red();
        out_used[p] = static_cast<long>(f.used);
        out_ok[p] = true;
      }
    });
  }
  py::dict d;
  d["t_k"] = t;
  d["t_sigma_k"] = t_sigma;
  d["n_cm2"] = col;
  d["n_sigma_cm2"] = col_sigma;
  d["chi2_red"] = chi2;
  d["used"] = used;
  d["converged"] = converged;
  return d;
}

void bind_fit_map(py::module_& m) {
  m.def("fit_map", &fit_map, py::arg("molecule"), py::arg("csv"), py::arg("w"), py::arg("sigma"),
        py::arg("method"), py::arg("width_kms"), py::arg("background_k"), py::arg("match_mhz"),
        py::arg("threads"));
}

}  // namespace rotlines_py
