// rotlad's output read back by linepop's loader: the level energies come
// back bit for bit, and the A coefficients as rounded to single precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "linepop/tables.hpp"
#include "recio/record_io.hpp"
#include "rotlad/constants_file.hpp"
#include "rotlad/ladder.hpp"
#include "rotlad_run.hpp"
#include "support/process.hpp"

namespace {

using rotlad::MAXJ;

TEST(RotladRoundTrip, LoaderKeepsEnergiesAndSingleA) {
  // As many levels as both programs hold.
  const int n = std::min(MAXJ, linepop::MAXLEV - 1);
  testsupport::TempDir dir;
  testsupport::write_file(dir / "mol.const", rotlad_test::co_constants(std::to_string(n)));
  const auto res = rotlad_test::run_rotlad(dir.path());
  ASSERT_EQ(res.status, 0) << res.err;

  // The constants reader and the loader run inside this process from here on, so the handler is
  // set before the first of them and put back to null after the last.
  recio::set_end_handler(recio::throw_run_ended);
  long njmax_record = 0;
  // The same constants file is read again here, so the ladder compared below starts from the
  // values the program was given.
  const rotlad::MolConstants mc =
      rotlad::read_constants(1, (dir / "mol.const").string(), njmax_record);
  rotlad::Ladder lad;
  rotlad::compute_ladder(mc, n, lad);
  const std::string data_name = (dir / "out.dat").string();
  // The name goes into an 80-character text, so an overlong temporary path is reported here as the
  // cause.
  ASSERT_LE(data_name.size(), 80u) << "the temporary folder's path is too long for a file name";
  ASSERT_NO_THROW(linepop::getspec(recio::Text<80>(data_name)));
  recio::set_end_handler(nullptr);

  const linepop::Spectrum& s = linepop::spectrum;
  // J = 0 counts as a level but starts no transition, hence n + 1 levels and n transitions.
  ASSERT_EQ(s.nlev, n + 1);
  ASSERT_EQ(s.ntrans, n);
  EXPECT_EQ(s.label(1), recio::Text<10>("  J = 0"));
  EXPECT_EQ(s.energy(1), 0.0);
  EXPECT_EQ(s.degen(1), 1.0);
  for (int j = 1; j <= n; ++j) {
    SCOPED_TRACE(j);
    // Level indices start at 1, so level J sits at J + 1: transition 1 goes from level 2 to level
    // 1.
    EXPECT_EQ(s.label(j + 1), recio::Text<10>(rotlad_test::cat("  J = ", j)));
    EXPECT_EQ(s.energy(j + 1), rotlad::energy_kelvin(lad.ej[j]));
    EXPECT_EQ(s.degen(j + 1), 2.0 * j + 1);
    EXPECT_EQ(s.iup(j), j + 1);
    EXPECT_EQ(s.ilow(j), j);
    EXPECT_EQ(s.aeinst(j), static_cast<double>(static_cast<float>(lad.aj[j])));
  }
}

}  // namespace
