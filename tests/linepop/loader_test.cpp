// The loader called in-process: what it leaves in the spectrum tables.
#include <gtest/gtest.h>

#include "linepop/tables.hpp"
#include "linepop_test_support.hpp"

namespace linepop {
namespace {

using recio::RunEnded;

using Loader = linepop_test::InProcess;

TEST_F(Loader, ReadsLevelsByPositionAndKeepsTenCharacterLabels) {
  load("mixed.dat");
  const Spectrum& s = spectrum;
  ASSERT_EQ(s.nlev, 4);
  // Labels keep their leading blank, are cut to 10 characters or padded.
  EXPECT_EQ(s.label(1).view(), " lower-lev");
  EXPECT_EQ(s.label(2).view(), " mid      ");
  EXPECT_EQ(s.label(4).view(), " far      ");
  // The numbers 7, 1, 2, 9 at the start of the level records are ignored.
  EXPECT_EQ(s.energy(1), 1.5);
  EXPECT_EQ(s.energy(2), 4.25);
  EXPECT_EQ(s.energy(3), 12000.0);
  EXPECT_EQ(s.energy(4), 3.0);
  EXPECT_EQ(s.degen(1), 2.0);
  EXPECT_EQ(s.degen(4), 1.0);
}

// Expected values from reference_report.py (struct-based single rounding).
TEST_F(Loader, TransitionsHoldSingleRoundedValues) {
  load("mixed.dat");
  const Spectrum& s = spectrum;
  ASSERT_EQ(s.ntrans, 3);
  EXPECT_EQ(s.iup(3), 4);
  EXPECT_EQ(s.ilow(3), 1);
  // A is read as a single and widened; the fourth value (99.9) is ignored.
  EXPECT_EQ(s.aeinst(1), 0.0);
  EXPECT_EQ(s.aeinst(2), 0.001500000013038516);
  EXPECT_EQ(s.aeinst(3), 1.9999999494757503e-05);
  EXPECT_EQ(s.delta_e(2), 11998.5);
  EXPECT_EQ(s.freq(1), 57301.02734375);
  EXPECT_EQ(s.freq(2), 250009600.0);
  EXPECT_EQ(s.freq(3), 31255.107421875);

  load("rotor.dat");
  // The difference is rounded to single after the subtraction; the
  // frequency is worked out from it, not read from the file.
  EXPECT_EQ(s.delta_e(2), 11.064332962036133);
  EXPECT_EQ(s.freq(1), 115272.53125);
  EXPECT_EQ(s.freq(2), 230544.609375);
  EXPECT_EQ(s.freq(3), 345813.78125);
  EXPECT_EQ(s.aeinst(1), 7.203099983144057e-08);
}

TEST_F(Loader, ClearsEveryACoefficientAboveTheTransitionsLoaded) {
  load("rotor.dat");
  ASSERT_EQ(spectrum.ntrans, 3);
  load("two_levels.dat");  // ends right after the transitions header
  EXPECT_EQ(spectrum.ntrans, 0);
  for (int j = 1; j <= MAXTRANS; ++j) ASSERT_EQ(spectrum.aeinst(j), 0.0) << j;
}

TEST_F(Loader, RejectedFileStopsTheRunWithStatusOne) {
  try {
    load("upward.dat");
    FAIL() << "the run went on";
  } catch (const RunEnded& e) {
    EXPECT_EQ(e.status, recio::refused_status);
  }
}

// A table index outside 1 .. N is a fault of the program, caught in every
// build: the run ends as a failure naming an internal error.
TEST_F(Loader, TableIndexOutOfRangeEndsTheRunAsAnInternalError) {
  OneBased<double, 3> t;
  for (const int i : {0, 4, -1}) {
    SCOPED_TRACE(i);
    ::testing::internal::CaptureStderr();
    try {
      t(i) = 1.0;
      ADD_FAILURE() << "the index was taken";
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.status, recio::failure_status);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "recio: internal error: index " + std::to_string(i) + " of a table indexed 1 .. 3\n");
  }
  t(1) = 1.0;
  t(3) = 3.0;
  EXPECT_EQ(t(1) + t(3), 4.0);
}

}  // namespace
}  // namespace linepop
