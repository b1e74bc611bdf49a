#include "rotlad/rotlad_main.hpp"

#include <string_view>

#include "recio/record_io.hpp"
#include "rotlad/constants_file.hpp"
#include "rotlad/ladder.hpp"
#include "rotlad/ladder_file.hpp"

namespace rotlad {

namespace {
// Both the constants file and the output file use this unit, one after
// the other.
constexpr int file_unit = 1;

// The highest J to compute: njmax, reduced to MAXJ with a warning.  A
// negative njmax asks for no level at all, not even J = 0: the file is
// refused.
int highest_j(const MolConstants& mc, std::string_view file, long record) {
  const int shown = static_cast<int>(file.size());
  if (mc.njmax < 0)
    recio::refuse(recio::refused_status, "%.*s:%ld: the highest J (njmax) must be 0 or more, not %d",
                  shown, file.data(), record, mc.njmax);
  if (mc.njmax <= MAXJ) return mc.njmax;
  recio::warn("%.*s:%ld: warning: njmax reduced to %d, the highest J this build computes "
              "(the build option ROTLAD_MAXJ raises it)",
              shown, file.data(), record, MAXJ);
  return MAXJ;
}

}  // namespace

void rotlad_main() {
  recio::Text<80> constants_name;
  recio::Text<80> output_name;

  recio::write_list(recio::stdout_unit, {" Molecular constants file ? "});
  recio::read_name(recio::stdin_unit, constants_name);
  recio::write_list(recio::stdout_unit, {" Output file ? "});
  recio::read_name(recio::stdin_unit, output_name);

  long njmax_record = 0;
  const MolConstants mc = read_constants(file_unit, constants_name.view(), njmax_record);
  const int njmax = highest_j(mc, constants_name.trimmed(), njmax_record);

  recio::open_unit(file_unit, output_name.view(), recio::Status::unknown);

  Ladder ladder;
  compute_ladder(mc, njmax, ladder);
  write_ladder_file(file_unit, njmax, ladder);

  recio::close_unit(file_unit);
  recio::stop_run();
}

}  // namespace rotlad
