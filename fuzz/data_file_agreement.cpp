// Fuzz target: the two readers of transition data files agree.
//
// The input is the file.  linepop's loader getspec (which ends the run on
// a file it refuses) and molfile's read_data_file (which returns an error)
// must accept the same files and refuse the same files, and read the same
// levels and transitions from a file both accept.  Only linepop has
// capacities: a file of more levels than it takes, or of so many
// transitions that it stops reading, is not compared.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "linepop/tables.hpp"
#include "molfile/data_file.hpp"
#include "recio/record_io.hpp"

namespace {

using fuzz::check;

void check_same(const molfile::Molecule& mol) {
  const linepop::Spectrum& s = linepop::spectrum;
  check(static_cast<int>(mol.levels.size()) == s.nlev, "the readers differ on the level count");
  for (int i = 1; i <= s.nlev; ++i) {
    const molfile::Level& level = mol.levels[static_cast<std::size_t>(i - 1)];
    check(level.energy_k == s.energy(i), "the readers differ on an energy");
    check(level.weight == s.degen(i), "the readers differ on a weight");
  }
  check(static_cast<int>(mol.lines.size()) == s.ntrans, "the readers differ on the transitions");
  for (int j = 1; j <= s.ntrans; ++j) {
    const molfile::Line& line = mol.lines[static_cast<std::size_t>(j - 1)];
    check(line.upper == s.iup(j) && line.lower == s.ilow(j), "the readers differ on a transition");
    check(static_cast<float>(line.a) == static_cast<float>(s.aeinst(j)),
          "the readers differ on an A coefficient");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::install_end_handler();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::write_scratch("agreement.dat", text);
  const recio::Text<80> name(path);
  check(name.trimmed() == path, "the scratch file's name is too long");
  const int status = fuzz::run_guarded([&] { linepop::getspec(name); });
  fuzz::check_clean_state();

  molfile::Molecule mol;
  molfile::ReadError err;
  const bool read = molfile::read_data_file(text, mol, err);
  if (read && (mol.levels.size() > static_cast<std::size_t>(linepop::MAXLEV) ||
               mol.lines.size() >= static_cast<std::size_t>(linepop::MAXTRANS)))
    return 0;  // beyond linepop's capacities
  if (!read) {
    check(status != -1, "linepop accepts a file that read_data_file refuses");
    check(!err.what.empty() && err.what.find('\n') == std::string::npos,
          "a refusal without a one-line reason");
    return 0;
  }
  check(status == -1, "read_data_file accepts a file that linepop refuses");
  check_same(mol);
  return 0;
}
