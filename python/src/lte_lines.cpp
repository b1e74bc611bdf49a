// rotlines._core.lte: ltemodel's line quantities over arrays of
// temperature and column density.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "lte/line.hpp"
#include "ltemodel/options.hpp"
#include "ltemodel/partition_notes.hpp"
#include "ltemodel/selection.hpp"
#include "python/src/bindings.hpp"
#include "python/src/molecule_handle.hpp"
#include "python/src/parallel.hpp"

namespace py = pybind11;

namespace rotlines_py {

namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The positions of the lines `names` picks, as ltemodel --line does (all
// for none).
std::vector<std::size_t> chosen_lines(const molfile::Model& model,
                                      const std::optional<std::vector<std::string>>& names) {
  std::vector<std::size_t> chosen;
  if (!names) {
    for (std::size_t i = 0; i < model.lines.size(); ++i) chosen.push_back(i);
    return chosen;
  }
  ltemodel::Options options;
  options.lines = *names;
  std::string error;
  if (!ltemodel::select_lines(model, options, chosen, error)) throw py::value_error(error);
  return chosen;
}

std::string shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A note of one kind, and the first pixel that called for it.
struct PixelNote {
  std::size_t pixel = std::numeric_limits<std::size_t>::max();
  std::string text;
};
constexpr std::size_t note_kinds = 3;

}  // namespace

// A dict of (pixels, lines) arrays tau, tr_k, w_kkms, flux_cgs, pop_u,
// the (lines,) array nu_per_w and the chosen positions; and the
// warnings of the first pixel that has any.  `tex` and `column` are
// flat arrays of one length; a pixel with a NaN in either is NaN
// throughout.
py::tuple lte_lines(const MoleculeHandle& mol, Values tex, Values column, double width_kms,
                    double background_k,
                    const std::optional<std::vector<std::string>>& names, unsigned threads) {
  const molfile::Model& model = mol.model();
  const std::vector<std::size_t> chosen = chosen_lines(model, names);
  const auto pixels = static_cast<std::size_t>(tex.size());
  if (static_cast<std::size_t>(column.size()) != pixels)
    throw py::value_error("tex and column must have one length");
  if (!(width_kms > 0.0 && std::isfinite(width_kms)))
    throw py::value_error("the line width must be finite and above 0 km/s");
  if (!(background_k >= 0.0 && std::isfinite(background_k)))
    throw py::value_error("the background temperature must be finite and 0 K or above");
  const double* t = tex.data();
  const double* n = column.data();
  for (std::size_t p = 0; p < pixels; ++p) {
    if (!std::isnan(t[p]) && !(t[p] > 0.0 && std::isfinite(t[p])))
      throw py::value_error("a temperature must be finite and above 0 K, not " + shown(t[p]));
    if (!std::isnan(n[p]) && !(n[p] >= 0.0 && std::isfinite(n[p])))
      throw py::value_error("a column density must be finite and 0 or above, not " +
                            shown(n[p]));
  }

  const std::size_t count = chosen.size();
  const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(pixels),
                                              static_cast<py::ssize_t>(count)};
  py::array_t<double> tau(shape), tr(shape), w(shape), flux(shape), pop(shape);
  py::array_t<double> nu_per_w(static_cast<py::ssize_t>(count));
  py::array_t<long> positions(static_cast<py::ssize_t>(count));
  for (std::size_t j = 0; j < count; ++j) {
    nu_per_w.mutable_data()[j] = lte::upper_column_per_w(model.lines[chosen[j]]);
    positions.mutable_data()[j] = static_cast<long>(chosen[j]);
  }
  double* out_tau = tau.mutable_data();
  double* out_tr = tr.mutable_data();
  double* out_w = w.mutable_data();
  double* out_flux = flux.mutable_data();
  double* out_pop = pop.mutable_data();
  const lte::Conditions conditions{width_kms, background_k};
  const unsigned workers = thread_count(threads);
  // Per block, the first note of each kind.
  std::vector<std::array<PixelNote, note_kinds>> first(workers);
  // The first pixel whose value is beyond a double, per block.
  std::vector<std::size_t> beyond(workers, std::numeric_limits<std::size_t>::max());
  {
    py::gil_scoped_release unlocked;
    parallel_blocks(pixels, workers, [&](std::size_t b, std::size_t begin, std::size_t end) {
      ltemodel::PartitionNotes notes(model);
      double last_t = not_a_number;
      lte::PartitionValue q;
      for (std::size_t p = begin; p < end; ++p) {
        const std::size_t row = p * count;
        if (std::isnan(t[p]) || std::isnan(n[p])) {
          for (std::size_t j = 0; j < count; ++j)
            out_tau[row + j] = out_tr[row + j] = out_w[row + j] = out_flux[row + j] =
                out_pop[row + j] = not_a_number;
          continue;
        }
        if (!(t[p] == last_t)) {
          q = mol.partition().at(t[p]);
          last_t = t[p];
          for (auto& note : notes.at(t[p], q))
            first[b][static_cast<std::size_t>(note.kind)] = {p, std::move(note.text)};
        }
        for (std::size_t j = 0; j < count; ++j) {
          const lte::LineResult r = lte::line_at(model.lines[chosen[j]], q, t[p], n[p], conditions);
          out_tau[row + j] = r.tau;
          out_tr[row + j] = r.tr_k;
          out_w[row + j] = r.w_kkms;
          out_flux[row + j] = r.flux_cgs;
          out_pop[row + j] = r.pop_u;
          if (!std::isfinite(r.tau) || !std::isfinite(r.tr_k) || !std::isfinite(r.w_kkms) ||
              !std::isfinite(r.flux_cgs) || !std::isfinite(r.pop_u) || !std::isfinite(q.q))
            beyond[b] = std::min(beyond[b], p);
        }
      }
    });
  }
  std::size_t worst = std::numeric_limits<std::size_t>::max();
  for (const std::size_t p : beyond) worst = std::min(worst, p);
  if (worst != std::numeric_limits<std::size_t>::max())
    throw py::value_error("at " + shown(t[worst]) + " K and N = " + shown(n[worst]) +
                          " cm-2 a value is beyond the range of a double (above 1.8e308)");
  // The notes as one pass in pixel order says them: each kind at its
  // first pixel, in the order of those pixels.
  std::array<PixelNote, note_kinds> said;
  for (const auto& block : first)
    for (std::size_t k = 0; k < note_kinds; ++k)
      if (block[k].pixel < said[k].pixel) said[k] = block[k];
  std::stable_sort(said.begin(), said.end(),
            [](const PixelNote& a, const PixelNote& b) { return a.pixel < b.pixel; });
  std::vector<std::string> warnings;
  for (const PixelNote& note : said)
    if (!note.text.empty()) warnings.push_back(note.text);

  py::dict d;
  d["tau"] = tau;
  d["tr_k"] = tr;
  d["w_kkms"] = w;
  d["flux_cgs"] = flux;
  d["pop_u"] = pop;
  d["nu_per_w"] = nu_per_w;
  d["positions"] = positions;
  return py::make_tuple(d, warnings);
}

void bind_lte(py::module_& m) {
  m.def("lte", &lte_lines, py::arg("molecule"), py::arg("tex"), py::arg("column"),
        py::arg("width_kms"), py::arg("background_k"), py::arg("lines"), py::arg("threads"));
}

}  // namespace rotlines_py
