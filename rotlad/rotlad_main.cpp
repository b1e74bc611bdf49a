#include "rotlad/rotlad_main.hpp"

#include "recio/record_io.hpp"
#include "rotlad/constants_file.hpp"
#include "rotlad/ladder.hpp"
#include "rotlad/ladder_file.hpp"

namespace rotlad {

namespace {
// Both the constants file and the output file use this unit, one after
// the other.
constexpr int file_unit = 1;
}  // namespace

void rotlad_main() {
  recio::Text<80> constants_name;
  recio::Text<80> output_name;

  recio::write_list(recio::stdout_unit, {" Molecular constants file ? "});
  recio::read_text(recio::stdin_unit, constants_name);
  recio::write_list(recio::stdout_unit, {" Output file ? "});
  recio::read_text(recio::stdin_unit, output_name);

  const MolConstants mc = read_constants(file_unit, constants_name.view());

  // Anything above the table size is reduced without a word; a negative
  // value is kept as it is.
  const int njmax = mc.njmax > MAXJ ? MAXJ : mc.njmax;

  recio::open_unit(file_unit, output_name.view(), recio::Status::unknown);

  Ladder ladder;
  compute_ladder(mc, njmax, ladder);
  write_ladder_file(file_unit, njmax, ladder);

  recio::close_unit(file_unit);
  recio::stop_run();
}

}  // namespace rotlad
