// The span of the data (finite points only, error bars and channel edges
// included) and the axis range around it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/range.hpp"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

plot::Series series(plot::Series::Style style, std::vector<double> x, std::vector<double> y,
                    std::vector<double> err = {}) {
  plot::Series s;
  s.style = style;
  s.x = std::move(x);
  s.y = std::move(y);
  s.y_error = std::move(err);
  return s;
}

TEST(DataExtent, SkipsPointsWithoutFiniteXAndY) {
  using Style = plot::Series::Style;
  plot::Extent e = plot::data_extent(
      {series(Style::line, {0, 1, nan, 3, 4}, {5, inf, 100, -2, nan}),
       series(Style::points, {-inf, 2}, {1000, 1})});
  ASSERT_TRUE(e.any);
  EXPECT_EQ(e.x.lo, 0);
  EXPECT_EQ(e.x.hi, 3);
  EXPECT_EQ(e.y.lo, -2);
  EXPECT_EQ(e.y.hi, 5);

  EXPECT_FALSE(plot::data_extent({series(Style::line, {nan, 1}, {1, nan})}).any);
  EXPECT_FALSE(plot::data_extent({}).any);
}

TEST(DataExtent, ErrorBarsAndChannelEdgesWidenIt) {
  using Style = plot::Series::Style;
  // Bars of 0.5 and 2; a negative or missing one adds nothing.
  plot::Extent e = plot::data_extent(
      {series(Style::points_with_error_bars, {1, 2, 3, 4}, {10, 20, 30, 40}, {0.5, -7, nan, 2})});
  EXPECT_EQ(e.y.lo, 9.5);
  EXPECT_EQ(e.y.hi, 42);
  // Channels 0.1 wide centred on 1.0 .. 1.3: edges 0.95 and 1.35.  A
  // missing value inside still counts for its neighbours' widths.
  e = plot::data_extent({series(Style::steps, {1.0, 1.1, 1.2, 1.3}, {1, nan, 2, 3})});
  EXPECT_NEAR(e.x.lo, 0.95, 1e-12);
  EXPECT_NEAR(e.x.hi, 1.35, 1e-12);
}

TEST(PaddedRange, MarginsAndConstantData) {
  struct Case {
    plot::Range data;
    double lo, hi;
  };
  const std::vector<Case> cases{
      {{0, 10}, -0.5, 10.5},
      {{-3, -1}, -3.1, -0.9},
      {{2.725, 2.725}, 2.725 * 0.95, 2.725 * 1.05},
      {{-40, -40}, -42, -38},
      {{0, 0}, -1, 1},
      // A span too small for short labels is widened to 1e-9 of the value.
      {{1e6, 1e6 + 1e-6}, 1e6 + 5e-7 - 5e-4, 1e6 + 5e-7 + 5e-4},
  };
  for (const Case& c : cases) {
    plot::Range r = plot::padded(c.data, 0.05);
    double tol = 1e-12 * std::max(1.0, std::fabs(c.lo));
    EXPECT_NEAR(r.lo, c.lo, tol) << c.data.lo << ".." << c.data.hi;
    EXPECT_NEAR(r.hi, c.hi, tol) << c.data.lo << ".." << c.data.hi;
    EXPECT_GT(r.span(), 0);
  }
}

}  // namespace
