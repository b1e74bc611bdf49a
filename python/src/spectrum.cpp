// rotlines._core.spectrum: ltespec's spectrum of components on channels.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "lte/velocity.hpp"
#include "ltespec/axis.hpp"
#include "ltespec/compute.hpp"
#include "ltespec/memory_bound.hpp"
#include "ltespec/observed.hpp"
#include "ltespec/species_names.hpp"
#include "python/src/bindings.hpp"
#include "python/src/molecule_handle.hpp"

namespace py = pybind11;

namespace rotlines_py {

namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The warnings of one computation; compute_spectrum says them through a
// plain function.
thread_local std::vector<std::string>* said = nullptr;
// A plain function cannot capture the list, so it finds it through `said`. That pointer is per
// thread, which keeps two spectra computed at once from mixing their warnings; a text that arrives
// while it is null is dropped.
void collect(const std::string& text) {
  if (said != nullptr) said->push_back(text);
}

// Given centres take precedence: band and channel_mhz are then not looked at, not even checked.
// Without them the band is divided into channels of channel_mhz.
lte::ChannelGrid channels(const std::optional<Values>& centres_ghz,
                          const std::optional<std::vector<double>>& band, double channel_mhz) {
  lte::ChannelGrid grid;
  std::string error;
  if (centres_ghz) {
    std::vector<double> hz(static_cast<std::size_t>(centres_ghz->size()));
    // From GHz to Hz: a centre of 115 becomes 1.15e11.
    for (std::size_t i = 0; i < hz.size(); ++i) hz[i] = centres_ghz->data()[i] * 1e9;
    if (hz.size() > ltespec::max_channels)
      throw py::value_error("more than 100000000 channels");
    // linear_axis takes a second list as long as the first; there are only centres here, so it is
    // filled with zeros.
    std::vector<double> none(hz.size(), 0.0);
    std::size_t bad = 0;
    if (!ltespec::linear_axis(hz, none, grid, error, bad))
      throw py::value_error("freq_ghz: " + error);
    return grid;
  }
  // The size is tested first, so that the two elements read below exist.
  if (!band || band->size() != 2) throw py::value_error("band must be (lo_ghz, hi_ghz)");
  // NaN fails the comparisons and is refused. Only hi needs the test for infinity, since lo lies
  // between 0 and hi.
  if (!((*band)[0] >= 0.0 && (*band)[0] < (*band)[1] && std::isfinite((*band)[1])))
    throw py::value_error("band must be (lo_ghz, hi_ghz) with 0 <= lo < hi, finite");
  if (!(channel_mhz > 0.0 && std::isfinite(channel_mhz)))
    throw py::value_error("channel_mhz must be finite and above 0");
  if (!ltespec::band_channels((*band)[0], (*band)[1], channel_mhz, grid, error))
    throw py::value_error(error);
  return grid;
}

}  // namespace

// (freq_ghz, tb_k, tau (components, channels), warnings).  Each
// component is a dict: name (or None), tex_k, fwhm_kms, vlsr_kms,
// size_arcsec, species: a list of dicts of molecule, column_cm2, name
// (or None); the values checked by the caller.
py::tuple spectrum(const py::list& components, const std::optional<Values>& centres_ghz,
                   const std::optional<std::vector<double>>& band, double channel_mhz,
                   double background_k, double beam_arcsec, double dish_m,
                   const std::string& velocity) {
  ltespec::Spectrum settings;
  settings.background_k = background_k;
  settings.beam.fwhm_arcsec = beam_arcsec;
  settings.beam.dish_m = dish_m;
  if (!lte::convention_from_name(velocity, settings.convention))
    throw py::value_error("velocity must be \"radio\", \"optical\" or \"relativistic\"");

  // comps and models run in parallel: models[i][j] is the model of comps[i].species[j]. Both are
  // extended in the same pass and must stay in step, as name_components and compute_spectrum take
  // them together.
  std::vector<ltespec::Component> comps;
  std::vector<std::vector<molfile::Model>> models;
  std::vector<Molecule> keep;
  std::size_t species_count = 0;
  for (const py::handle item : components) {
    // Borrowed as a dict without a type check, which relies on the caller to pass a list of dicts.
    const py::dict c = py::reinterpret_borrow<py::dict>(item);
    ltespec::Component comp;
    if (!c["name"].is_none()) {
      comp.name = c["name"].cast<std::string>();
      // Marks a name the caller chose; for None the name stays empty and the flag keeps its
      // default until name_components runs.
      comp.explicit_name = true;
    }
    comp.tex_k = c["tex_k"].cast<double>();
    comp.fwhm_kms = c["fwhm_kms"].cast<double>();
    comp.vlsr_kms = c["vlsr_kms"].cast<double>();
    comp.size_arcsec = c["size_arcsec"].cast<double>();
    std::vector<molfile::Model> species_models;
    for (const py::handle s : c["species"].cast<py::list>()) {
      const py::dict sp = py::reinterpret_borrow<py::dict>(s);
      const Molecule mol = sp["molecule"].cast<Molecule>();
      ltespec::Species species;
      species.file = mol->path();
      species.column_cm2 = sp["column_cm2"].cast<double>();
      if (!sp["name"].is_none()) {
        species.name = sp["name"].cast<std::string>();
        species.explicit_name = true;
      }
      comp.species.push_back(std::move(species));
      // A copy of the model, so the computation below uses no object that Python owns.
      species_models.push_back(mol->model());
      // Counted over all components: two components of 3 species each give 6 for the memory bound.
      ++species_count;
    }
    comps.push_back(std::move(comp));
    models.push_back(std::move(species_models));
  }
  // Names are settled only after the loop, when every component and its models are known.
  std::string message;
  if (!ltespec::name_components(comps, models, message)) throw py::value_error(message);

  const lte::ChannelGrid grid = channels(centres_ghz, band, channel_mhz);
  // Asked before the result and the output arrays are allocated, so that too large a request ends
  // in a ValueError. The last argument is true for a grid that is not uniform.
  if (!ltespec::within_memory(grid.count, species_count, message, !grid.uniform()))
    throw py::value_error(message);

  ltespec::SpectrumResult result;
  std::vector<std::string> warnings;
  {
    // The inputs are C++ values by now, so the lock can be let go. collect runs without it, and so
    // adds to a std::vector and not to a Python list.
    py::gil_scoped_release unlocked;
    // Set on the thread that calls compute_spectrum, since collect sees only its own thread's
    // pointer.
    said = &warnings;
    ltespec::compute_spectrum(settings, comps, models, grid, result, collect);
    said = nullptr;
  }
  const auto n = static_cast<py::ssize_t>(grid.count);
  py::array_t<double> freq(n), tb(n);
  // One row per component and one column per channel, in the order of the caller's list.
  py::array_t<double> tau({static_cast<py::ssize_t>(comps.size()), n});
  for (py::ssize_t i = 0; i < n; ++i) {
    // centre() is in Hz; the caller gets GHz, as in freq_ghz.
    freq.mutable_at(i) = grid.centre(static_cast<std::size_t>(i)) / 1e9;
    tb.mutable_at(i) = result.total_k[static_cast<std::size_t>(i)];
  }
  // The rows were sized by comps, so result.components must match it in number and order.
  for (std::size_t k = 0; k < result.components.size(); ++k)
    for (py::ssize_t i = 0; i < n; ++i)
      tau.mutable_at(static_cast<py::ssize_t>(k), i) =
          result.components[k].tau[static_cast<std::size_t>(i)];
  return py::make_tuple(freq, tb, tau, warnings);
}

// No argument has a default: the caller passes None for freq_ghz to use the band, or for band when
// it gives the centres.
void bind_spectrum(py::module_& m) {
  m.def("spectrum", &spectrum, py::arg("components"), py::arg("freq_ghz"), py::arg("band"),
        py::arg("channel_mhz"), py::arg("background_k"), py::arg("beam_arcsec"),
        py::arg("dish_m"), py::arg("velocity"));
}

}  // namespace rotlines_py
