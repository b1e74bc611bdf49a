#include "rotlad/constants_file.hpp"

#include "recio/record_io.hpp"

namespace rotlad {

MolConstants read_constants(int unit, std::string_view name, long& njmax_record) {
  MolConstants mc;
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
