/*
 * Checks the partition function and the populations on a hand-worked two-level case and by their
 * sum; both calls read the shared spectrum, so each test fills it first.
 */
#include "linepop/populations.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "linepop/tables.hpp"
#include "recio/record_io.hpp"

namespace linepop {
namespace {

TEST(Populations, TwoLevelsAtTheirEnergyGap) {
  spectrum.nlev = 2;
  spectrum.energy(1) = 0.0;
  spectrum.energy(2) = 5.0;
  spectrum.degen(1) = 1.0;
  spectrum.degen(2) = 3.0;
  const double partfn = partition_function(5.0);
  // 1 + 3/e, with 3/e formed as 3 * exp(-1).
  EXPECT_EQ(partfn, 1.0 + 3.0 * std::exp(-1.0));
  // Dividing by exp(1) may round differently, hence a tolerance of a few last-place units.
  EXPECT_DOUBLE_EQ(partfn, 1.0 + 3.0 / std::exp(1.0));
  LevelTable pop;
  populations(5.0, partfn, pop);
  EXPECT_EQ(pop(1), 1.0 / partfn);
  EXPECT_EQ(pop(2), 3.0 * std::exp(-1.0) / partfn);
}

TEST(Populations, SumToOneAtAnyTemperature) {
  // Levels of a rotor with a non-zero first energy and uneven weights.
  spectrum.nlev = MAXLEV;
  for (int i = 1; i <= MAXLEV; ++i) {
    // Gives 3.0, 8.54, 19.62 and so on.
    spectrum.energy(i) = 3.0 + 2.77 * (i - 1) * i;
    spectrum.degen(i) = 2 * i - 1;
  }
  // Even at 0.5 the first level adds exp(-6), so the divisor stays above zero.
  for (double tx : {0.5, 20.0, 300.0, 1e5}) {
    LevelTable pop;
    populations(tx, partition_function(tx), pop);
    double sum = 0.0;
    for (int i = 1; i <= MAXLEV; ++i) sum += pop(i);
    EXPECT_NEAR(sum, 1.0, 1e-13) << "tx = " << tx;
  }
}

}  // namespace
}  // namespace linepop
