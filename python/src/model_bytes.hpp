// A model as bytes and back: what a pickled Molecule carries to another
// process (Dask's workers), every value exactly.
#pragma once

#include <string>
#include <string_view>

#include "molfile/model.hpp"

namespace rotlines_py {

// The model's every field, in a layout of this module's own (a version
// byte first).
std::string model_bytes(const molfile::Model& model);

// The model that model_bytes wrote; false for bytes it did not write.
bool model_from_bytes(std::string_view bytes, molfile::Model& model);

}  // namespace rotlines_py
