#include "rotlad/constants_file.hpp"

#include <string_view>

#include "molfile/lamda_signature.hpp"
#include "recio/record_io.hpp"

namespace rotlad {

namespace {

// A LAMDA file given for the constants: said, with what makes a
// transition data file of it.  Only its first lines are looked at.
void refuse_lamda_file(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  int line = 0;
  if (!molfile::regular_file_starts_like_lamda(name, line)) return;
  const int shown = static_cast<int>(name.size());
  recio::refuse(recio::refused_status,
                "%.*s:%d: this is a LAMDA molecular data file, not a molecular constants file; "
                "molconv converts it to a transition data file (molconv %.*s OUTPUT)",
                shown, name.data(), line, shown, name.data());
}

}  // namespace

MolConstants read_constants(int unit, std::string_view name, long& njmax_record) {
  MolConstants mc;
  refuse_lamda_file(name);
  recio::open_unit(unit, name, recio::Status::old);
  // One read per value: each starts at a new record and drops the rest of
  // the record it ends on, so words after a value are never read.
  recio::read_list(unit, {&mc.njmax});
  njmax_record = recio::record_number(unit);
  recio::read_list(unit, {&mc.dipole});
  recio::read_list(unit, {&mc.c1});
  recio::read_list(unit, {&mc.c2});
  recio::read_list(unit, {&mc.c3});
  recio::read_list(unit, {&mc.c4});
  recio::read_list(unit, {&mc.c5});
  recio::close_unit(unit);
  return mc;
}

}  // namespace rotlad
