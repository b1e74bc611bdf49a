// The name that starts every message the library writes on standard
// error: "<program>: ...".
#pragma once

namespace recio {

// Keeps (a copy of) `name`, cut to 63 characters.  Until it is set, the
// name is "recio".
void set_program_name(const char* name) noexcept;
const char* program_name() noexcept;

}  // namespace recio
