// rotlines._core: the programs' engine for Python.  The package
// rotlines (python/rotlines/) wraps it: units, warnings, argument checks.
#include "config/build_config.hpp"
#include "python/src/bindings.hpp"

PYBIND11_MODULE(_core, m) {
  m.doc() = "The engine of the rotlines programs; use it through the package rotlines.";
  m.attr("__version__") = ROTLINES_VERSION;
  rotlines_py::bind_molecule(m);
  rotlines_py::bind_lte(m);
  rotlines_py::bind_spectrum(m);
  rotlines_py::bind_fit(m);
  rotlines_py::bind_fit_map(m);
}
