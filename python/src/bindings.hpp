// The parts of the module, each adding its functions to it.
#pragma once

#include <pybind11/pybind11.h>

namespace rotlines_py {

void bind_molecule(pybind11::module_& m);  // read, Molecule
void bind_lte(pybind11::module_& m);       // lte
void bind_spectrum(pybind11::module_& m);  // spectrum
void bind_fit(pybind11::module_& m);       // fit
void bind_fit_map(pybind11::module_& m);   // fit_map

}  // namespace rotlines_py
