// Fuzz target: the loader of transition data files.
//
// The input is the file: it is written to a scratch file and loaded with
// getspec.  A file that is rejected stops the run (the refused status,
// after the loader's messages) or fails in the record I/O layer (its
// failure status); one that is loaded must leave the tables as the
// analysis relies on them: at least one level, every degeneracy above 0,
// every transition between two levels that exist, from the higher level
// to the lower, with an A coefficient of 0 or more, and no A coefficient
// beyond the last transition.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "linepop/tables.hpp"
#include "recio/record_io.hpp"

namespace {

using fuzz::check;

void check_tables() {
  const linepop::Spectrum& s = linepop::spectrum;
  check(s.nlev >= 1 && s.nlev <= linepop::MAXLEV, "a level count out of range");
  for (int i = 1; i <= s.nlev; ++i) check(s.degen(i) > 0.0, "a degeneracy of 0 or less");
  check(s.ntrans >= 0 && s.ntrans <= linepop::MAXTRANS, "a transition count out of range");
  for (int j = 1; j <= s.ntrans; ++j) {
    const int u = s.iup(j);
    const int l = s.ilow(j);
    check(u >= 1 && u <= s.nlev && l >= 1 && l <= s.nlev, "a transition to a level that does not exist");
    check(s.energy(u) > s.energy(l), "an upward transition was loaded");
    check(s.aeinst(j) >= 0.0, "a negative A coefficient was loaded");
  }
  for (int j = s.ntrans + 1; j <= linepop::MAXTRANS; ++j)
    check(s.aeinst(j) == 0.0, "an A coefficient beyond the last transition");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::install_end_handler();
  const std::string path =
      fuzz::write_scratch("spectrum.dat", {reinterpret_cast<const char*>(data), size});
  const recio::Text<80> name(path);
  check(name.trimmed() == path, "the scratch file's name is too long");
  const int status = fuzz::run_guarded([&] { linepop::getspec(name); });
  if (status == -1)
    check_tables();
  else
    check(status == recio::refused_status || status == recio::failure_status,
          "the run ended with an unexpected status");
  fuzz::check_clean_state();
  return 0;
}
