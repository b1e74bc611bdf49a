// Pass 1 in-process: the column densities and rmax, to the last bit.
#include "linepop/line_table.hpp"

#include <gtest/gtest.h>

#include "linepop/populations.hpp"
#include "linepop/tables.hpp"
#include "linepop_test_support.hpp"

namespace linepop {
namespace {

using LineTable = linepop_test::InProcess;

// Expected values from reference_report.py.  Each of them changes if the
// product under nu_per_w is grouped otherwise than left to right (lambda
// cubed first, or h, freq and 1e6 taken together).
TEST_F(LineTable, ColumnDensitiesAreFormedInTheirExactOrder) {
  load("rotor.dat");
  const double tx = 20.0;
  LevelTable pop;
  populations(tx, partition_function(tx), pop);
  TransitionTable nu_per_w;
  const double rmax = column_densities(pop, nu_per_w);
  EXPECT_EQ(nu_per_w(1), 358541697530170.8);
  EXPECT_EQ(nu_per_w(2), 149488550971193.22);
  EXPECT_EQ(nu_per_w(3), 93027789478041.27);
  // The strongest line is the second.
  EXPECT_EQ(rmax, 2.1492522230188523e-15);
  EXPECT_EQ(rmax, pop(3) / nu_per_w(2));
}

}  // namespace
}  // namespace linepop
