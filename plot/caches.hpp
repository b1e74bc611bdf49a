// cairo and fontconfig keep fonts and their configuration in caches for
// the life of the process.  A leak checker (AddressSanitizer's) reports
// them at exit, which would fail every sanitized run of a program that
// draws; in a sanitized build they are released at exit instead.
#pragma once

namespace plot {

// Arranges, once, for the caches to be released at exit when the build
// is sanitized; does nothing otherwise.  render() and the text functions
// call it.
void release_caches_at_exit();

}  // namespace plot
