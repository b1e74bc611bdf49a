#include <string>

#include "recio/failure.hpp"
#include "recio/quoted.hpp"
#include "recio/record_io.hpp"
#include "recio/unit_table.hpp"

namespace recio {

// Through a unit of its own, so that the file is made exactly as a unit's
// is, and a failure or an interrupt on the way leaves nothing behind.
void write_file(std::string_view name, std::string_view bytes) {
  const int unit = free_unit();
  if (unit < 0) fail("cannot create %s: every unit is in use", quoted_name(name));
  open_writing(unit, std::string(name));
  put_bytes(writing_unit(unit), bytes);
  finish_unit(unit);
}

}  // namespace recio
