#include "rotlad/constants_file.hpp"

#include <cstddef>
#include <fstream>
#include <sys/stat.h>
#include <string>

#include "molfile/lamda_signature.hpp"
#include "recio/record_io.hpp"

namespace rotlad {

namespace {

// A LAMDA file given for the constants: said, with what makes a
// transition data file of it.  Only its first lines are looked at.
void refuse_lamda_file(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // A pipe is not read ahead: what is read of it would be lost to the reader.
  struct stat st {};
  if (::stat(std::string(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::ifstream in{std::string(name), std::ios::binary};
  if (!in) return;  // opening it is left to the record I/O, which says why it fails
  std::string head(std::size_t{1} << 16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  int line = 0;
  const int shown = static_cast<int>(name.size());
  if (molfile::starts_like_lamda(head, line))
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
