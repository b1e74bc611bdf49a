// Tick steps of 1, 2 or 5 x 10^k, the ticks of a range and their labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/ticks.hpp"

namespace {

TEST(Ticks, NiceStepIsTheSmallestOneTwoOrFiveNotBelow) {
  struct Case {
    double raw, step;
  };
  const std::vector<Case> cases{
      {1, 1},       {1.0000001, 2}, {2, 2},         {2.1, 5},   {5, 5},      {5.5, 10},
      {0.03, 0.05}, {0.2, 0.2},     {0.0011, 0.002}, {7e14, 1e15}, {1.5e-9, 2e-9}, {9.99, 10},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(plot::nice_step(c.raw), c.step, 1e-12 * c.step) << c.raw;
  }
  struct Next {
    double step, next;
  };
  for (Next n : std::vector<Next>{{1, 2}, {2, 5}, {5, 10}, {0.1, 0.2}, {0.5, 1}, {2e15, 5e15}}) {
    EXPECT_NEAR(plot::next_nice_step(n.step), n.next, 1e-12 * n.next) << n.step;
  }
}

TEST(Ticks, ValuesAndLabelsOfARange) {
  struct Case {
    plot::Range range;
    double step;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases{
      {{-0.3, 8.9}, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
      {{230.497, 230.623},
       0.02,
       {"230.50", "230.52", "230.54", "230.56", "230.58", "230.60", "230.62"}},
      // The minus sign, and no "-0".
      {{-1.05, 1.05}, 0.5, {"−1.0", "−0.5", "0.0", "0.5", "1.0"}},
      {{-2e-3, 0}, 5e-4, {"−0.0020", "−0.0015", "−0.0010", "−0.0005", "0.0000"}},
      // 0.1 + 0.2 is no 0.3, but the label is.
      {{0.05, 0.35}, 0.1, {"0.1", "0.2", "0.3"}},
      // Large and small values: one exponent for the axis, as markup
      // (whose "-" is drawn as the minus sign).
      {{0, 3.2e16}, 1e16, {"0", "1×10^{16}", "2×10^{16}", "3×10^{16}"}},
      {{2e15, 3.3e16}, 5e15, {"0.5×10^{16}", "1.0×10^{16}", "1.5×10^{16}", "2.0×10^{16}",
                              "2.5×10^{16}", "3.0×10^{16}"}},
      {{-4.2e-5, -1e-5}, 1e-5, {"−4×10^{-5}", "−3×10^{-5}", "−2×10^{-5}", "−1×10^{-5}"}},
      // A narrow range far from zero keeps fixed notation.
      {{230538.0, 230538.49},
       0.1,
       {"230538.0", "230538.1", "230538.2", "230538.3", "230538.4"}},
  };
  for (const Case& c : cases) {
    plot::Ticks t = plot::ticks_at(c.range, c.step);
    EXPECT_EQ(t.labels, c.labels) << c.range.lo << ".." << c.range.hi;
    ASSERT_EQ(t.values.size(), t.labels.size());
    for (std::size_t i = 0; i < t.values.size(); ++i) {
      EXPECT_GE(t.values[i], c.range.lo - 1e-9 * c.step);
      EXPECT_LE(t.values[i], c.range.hi + 1e-9 * c.step);
      if (i > 0) {
        EXPECT_NEAR(t.values[i] - t.values[i - 1], c.step, 1e-9 * c.step);
      }
    }
    for (double m : t.minor) {
      EXPECT_GE(m, c.range.lo - 1e-9 * c.step);
      EXPECT_LE(m, c.range.hi + 1e-9 * c.step);
      for (double v : t.values) EXPECT_GT(std::fabs(m - v), c.step / 10) << "minor tick on a major";
    }
  }
}

TEST(Ticks, ChosenStepSpacesTicksAndWidensUntilLabelsFit) {
  plot::Range r{0, 100};
  // 1000 units long with ticks at least 60 apart: step 10 (100 units).
  plot::Ticks t = plot::choose_ticks(r, 1000, 60, [](const plot::Ticks&) { return true; });
  EXPECT_DOUBLE_EQ(t.step, 10);
  EXPECT_EQ(t.values.size(), 11u);
  // Labels that fit only with at most four ticks: step 50 (20 gives 6).
  t = plot::choose_ticks(r, 1000, 60, [](const plot::Ticks& k) { return k.values.size() <= 4; });
  EXPECT_DOUBLE_EQ(t.step, 50);
  // Labels that never fit: still two ticks, not none.
  t = plot::choose_ticks(r, 1000, 60, [](const plot::Ticks&) { return false; });
  EXPECT_GE(t.values.size(), 2u);
}

}  // namespace
