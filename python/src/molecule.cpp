// rotlines._core.read and the Molecule it returns.
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "ltemodel/partition_notes.hpp"
#include "molfile/load_model.hpp"
#include "python/src/bindings.hpp"
#include "python/src/model_bytes.hpp"
#include "python/src/molecule_handle.hpp"

namespace py = pybind11;

namespace rotlines_py {

namespace {

using Handle = std::shared_ptr<MoleculeHandle>;

// None gives Format::detect, which leaves the choice to load_model. The names are compared
// exactly, case included.
molfile::Format format_named(const std::optional<std::string>& name) {
  if (!name) return molfile::Format::detect;
  if (*name == "data") return molfile::Format::data;
  if (*name == "lamda") return molfile::Format::lamda;
  if (*name == "cat" || *name == "catalogue") return molfile::Format::catalogue;
  throw py::value_error("format must be None, \"data\", \"lamda\" or \"cat\", not \"" + *name +
                        "\"");
}

const char* kind_name(molfile::FileKind kind) {
  switch (kind) {
    case molfile::FileKind::data: return "data";
    case molfile::FileKind::lamda: return "lamda";
    case molfile::FileKind::catalogue: return "catalogue";
  }
  // Reached only by a value outside the three cases, so that each path returns a string.
  return "data";
}

// Opens the file anew and closes it at once; read() uses it after a failed load to choose the
// exception.
bool readable(const std::string& path) { return std::ifstream(path).good(); }

// The programs' message, in the words of this module's arguments.
std::string in_python_terms(std::string message) {
  const std::string option = "(--partition-table)";
  // Replaces the first mention of the option; a message without one passes unchanged.
  if (const std::size_t at = message.find(option); at != std::string::npos)
    message.replace(at, option.size(), "(partition_table=...)");
  return message;
}

// (Molecule, warnings): the file read as the programs read it.  A file
// that cannot be read raises OSError, one refused for what it holds (or
// for a partition table it lacks or should not have) ValueError, each
// with the programs' "FILE:LINE: what".
py::tuple read(const std::string& path, const std::optional<std::string>& table,
               const std::optional<std::string>& format) {
  // Checked before the load, so that a wrong format name is refused without opening the file.
  const molfile::Format f = format_named(format);
  molfile::Model model;
  molfile::LoadResult loaded;
  {
    // Other Python threads may run during the load, which works on C++ strings and structs alone.
    // The lock is taken again at the end of this block, before an exception or a Python object is
    // made.
    py::gil_scoped_release unlocked;
    loaded = molfile::load_model(path, f, table, model);
  }
  switch (loaded.status) {
    case molfile::LoadStatus::unreadable:
      // The status alone does not tell whether a file could not be opened or failed in another
      // way, so both paths are tried again. If each opens now, the failure becomes a ValueError.
      if (!readable(path) || (table && !readable(*table))) {
        // OSError is set through Python's C interface; error_already_set then carries it out to
        // the caller.
        PyErr_SetString(PyExc_OSError, loaded.message.c_str());
        throw py::error_already_set();
      }
      throw py::value_error(in_python_terms(loaded.message));
    case molfile::LoadStatus::refused: throw py::value_error(in_python_terms(loaded.message));
    case molfile::LoadStatus::loaded: break;
  }
  // The model is moved into the handle, whose partition function is built from the handle's own
  // copy.
  return py::make_tuple(std::make_shared<MoleculeHandle>(path, std::move(model)),
                        loaded.warnings);
}

// One entry per line in the model's order, so an index here agrees with the labels property and
// with the positions that lte returns. The arrays are new ones: writing to them from Python does
// not touch the model.
py::dict line_arrays(const MoleculeHandle& mol) {
  const std::vector<molfile::ModelLine>& lines = mol.model().lines;
  const auto n = static_cast<py::ssize_t>(lines.size());
  py::array_t<double> freq(n), eu(n), el(n), gu(n), aul(n);
  py::array_t<long> upper(n), lower(n);
  for (py::ssize_t i = 0; i < n; ++i) {
    const molfile::ModelLine& l = lines[static_cast<std::size_t>(i)];
    // From Hz to GHz: 1.15e11 Hz becomes 115.
    freq.mutable_at(i) = l.freq_hz / 1e9;
    eu.mutable_at(i) = l.eu_k;
    el.mutable_at(i) = l.el_k;
    gu.mutable_at(i) = l.gu;
    aul.mutable_at(i) = l.a;
    upper.mutable_at(i) = l.upper;
    lower.mutable_at(i) = l.lower;
  }
  py::dict d;
  d["freq_ghz"] = freq;
  d["eu_k"] = eu;
  d["el_k"] = el;
  d["gu"] = gu;
  d["aul"] = aul;
  d["upper"] = upper;
  d["lower"] = lower;
  return d;
}

// None for a catalogue, whatever its levels list holds, so the caller must test for it before
// asking for the arrays.
py::object level_arrays(const MoleculeHandle& mol) {
  const molfile::Model& m = mol.model();
  if (m.kind == molfile::FileKind::catalogue) return py::none();
  const auto n = static_cast<py::ssize_t>(m.levels.size());
  py::array_t<double> energy(n), weight(n);
  for (py::ssize_t i = 0; i < n; ++i) {
    energy.mutable_at(i) = m.levels[static_cast<std::size_t>(i)].energy_k;
    weight.mutable_at(i) = m.levels[static_cast<std::size_t>(i)].weight;
  }
  py::dict d;
  d["energy_k"] = energy;
  d["weight"] = weight;
  return d;
}

// (Q, warnings) at each temperature of `t` (any shape; NaN gives NaN).
py::tuple partition(const MoleculeHandle& mol, py::array_t<double, py::array::c_style | py::array::forcecast> t) {
  // Shaped like t. Both arrays are contiguous in row order, so one flat index walks them in step
  // whatever the number of dimensions.
  py::array_t<double> q(t.request().shape);
  const double* in = t.data();
  double* out = q.mutable_data();
  const auto n = static_cast<std::size_t>(t.size());
  // Every value is checked before the first Q is computed, so the loop below has NaN as its only
  // special case.
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isnan(in[i]) && !(in[i] > 0.0 && std::isfinite(in[i])))
      throw py::value_error("a temperature must be finite and above 0 K");
  // One object serves the whole pass, and the warnings are gathered in the order of the elements.
  ltemodel::PartitionNotes notes(mol.model());
  std::vector<std::string> warnings;
  for (std::size_t i = 0; i < n; ++i) {
    // Passed through without asking for Q, and without a warning.
    if (std::isnan(in[i])) {
      out[i] = in[i];
      continue;
    }
    const lte::PartitionValue v = mol.partition().at(in[i]);
    for (auto& w : notes.at(in[i], v)) warnings.push_back(std::move(w.text));
    out[i] = v.q;
  }
  return py::make_tuple(q, warnings);
}

// As bytes, because a plain std::string would be turned into a Python str and decoded as UTF-8,
// which these raw numbers need not be.
py::bytes state_bytes(const MoleculeHandle& mol) { return py::bytes(model_bytes(mol.model())); }

}  // namespace

void bind_molecule(py::module_& m) {
  // The holder is a shared_ptr, so C++ code such as spectrum can share a Molecule with Python
  // instead of copying the handle, which cannot be copied.
  py::class_<MoleculeHandle, Handle>(m, "Molecule",
                                     "A molecule's lines (and levels) as read from its file.")
      .def_property_readonly("path", &MoleculeHandle::path, "the file it was read from")
      .def_property_readonly("name", [](const MoleculeHandle& h) { return h.model().name; })
      .def_property_readonly("kind",
                             [](const MoleculeHandle& h) { return kind_name(h.model().kind); })
      .def_property_readonly("tag", [](const MoleculeHandle& h) { return h.model().tag; })
      .def_property_readonly("labels",
                             [](const MoleculeHandle& h) {
                               py::list labels;
                               for (const molfile::ModelLine& l : h.model().lines) {
                                 const std::string_view v = l.label;
                                 // Built from pointer and length, so the label need not end in a
                                 // null character.
                                 labels.append(py::str(v.data(), v.size()));
                               }
                               return labels;
                             })
      .def("__len__", [](const MoleculeHandle& h) { return h.model().lines.size(); })
      .def("_line_arrays", &line_arrays)
      .def("_level_arrays", &level_arrays)
      .def("_partition", &partition)
      .def("_bytes", &state_bytes)
      .def(py::pickle(
          [](const MoleculeHandle& h) { return py::make_tuple(h.path(), state_bytes(h)); },
          [](const py::tuple& state) {
            // The state is the pair made above: the path, then the bytes. The path is kept as text
            // only; the file is not read again, so it need not exist where the Molecule is
            // unpickled.
            if (state.size() != 2) throw py::value_error("not the state of a Molecule");
            molfile::Model model;
            if (!model_from_bytes(state[1].cast<std::string>(), model))
              throw py::value_error("not the state of a Molecule");
            // The constructor builds the partition function anew from the restored model.
            return std::make_shared<MoleculeHandle>(state[0].cast<std::string>(),
                                                    std::move(model));
          }));
  // No argument has a default here, so the caller passes None for a table or format that is not
  // given.
  m.def("read", &read, py::arg("path"), py::arg("partition_table"), py::arg("format"));
}

}  // namespace rotlines_py
