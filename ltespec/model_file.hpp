// The model file: components that differ, and the axis, in TOML.
//
//   [spectrum]
//   band = "FMIN:FMAX"      # GHz; band and channel required unless observed
//   channel = 0.1          # MHz
//   tbg = 2.725            # optional
//   beam = 20              # arcsec; or dish = 12 (metres); optional
//   velocity = "radio"     # optional: radio, optical, relativistic
//   observed = "obs.csv"   # optional
//
//   [[component]]          # one table each: one gas
//   tex_k = 20             # required
//   fwhm_kms = 1.5         # required
//   vlsr_kms = 0           # optional
//   size_arcsec = 10       # optional: default, it fills the beam
//   name = "core"          # optional
//
//   [[component.species]]  # one table per molecule of the component
//   file = "co.lamda"      # required
//   column_cm2 = 1e16      # required
//   partition_table = "catdir.cat"   # optional
//   name = "CO"            # optional
//
// A component of one species may hold file, column_cm2, partition_table
// and name itself, without [[component.species]] (not both ways at once).
// An explicit name is one per component, and one per species within a
// component: a second is refused.
//
// For ltefit (allow_free), column_cm2, tex_k, vlsr_kms and fwhm_kms may
// be tables: { start = 20, min = 3, max = 300 } (a value to fit; min and
// max optional) or { same_as = "warm" } (tied to the component, or for
// column_cm2 the species, of that name); ltespec refuses them.
//
// Numbers may be integers or floats.  Relative file names are taken from
// the model file's folder.
#pragma once

#include <string>

#include "ltespec/request.hpp"

namespace ltespec {

enum class ModelStatus { read, unreadable };

// Reads `path` ("-": standard input) into `request`'s spectrum and
// components (and free_values, with `allow_free`).  An unknown key, a missing required key, a value of the
// wrong type or out of its range, or text that is not TOML: `message` is
// "FILE:LINE: what", naming the key.  Never throws but for bad_alloc.
ModelStatus read_model_file(const std::string& path, Request& request, std::string& message,
                            bool allow_free = false);

// The same from the file's text; `path` names it in messages and gives
// the folder of relative names.
ModelStatus read_model_text(const std::string& path, std::string_view text, Request& request,
                            std::string& message, bool allow_free = false);

}  // namespace ltespec
