// Where the legend and the notes go: in corners free of data when there
// are some, else along the top with the y range raised so that the data
// pass below them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cairo_context.hpp"
#include "plot/compose.hpp"
#include "plot/range.hpp"

namespace {

using Style = plot::Series::Style;

struct Planned {
  plot::Plan plan;
  plot::Range y;  // the y range asked for
};

Planned plan_of(const plot::Figure& fig) {
  CairoContext c(fig.width_px, fig.height_px);
  plot::Extent e = plot::data_extent(fig.series);
  plot::Range x = plot::padded(e.x, 0.02), y = plot::padded(e.y, 0.06);
  return {plot::plan_figure(c.cr, fig, plot::style_for(fig.width_px, fig.height_px), x, y), y};
}

bool inside(const plot::Rect& box, const plot::Rect& area) {
  return box.x >= area.x && box.y >= area.y && box.right() <= area.right() &&
         box.bottom() <= area.bottom();
}

plot::Figure diagram() {
  plot::Figure fig;
  plot::Series measured, fit;
  measured.style = Style::points_with_error_bars;
  measured.label = "measured";
  fit.label = "fit";
  for (double e = 5; e < 160; e += 15) {
    measured.x.push_back(e);
    measured.y.push_back(30 - e / 27);
    measured.y_error.push_back(0.2);
  }
  fit.x = {0, 160};
  fit.y = {30, 30 - 160.0 / 27};
  fig.series = {measured, fit};
  fig.notes = {"T = 27.3 ± 1.2 K", "N = (4.1 ± 0.3) × 10^{15} cm^{-2}"};
  return fig;
}

TEST(Compose, BoxesGoToFreeCornersWithoutChangingTheRange) {
  Planned p = plan_of(diagram());
  const plot::Plan& plan = p.plan;
  EXPECT_EQ(plan.hidden, 0);
  EXPECT_EQ(plan.frame.y.hi, p.y.hi);
  EXPECT_GT(plan.legend.w, 0);
  EXPECT_GT(plan.notes.w, 0);
  EXPECT_TRUE(inside(plan.legend, plan.frame.area));
  EXPECT_TRUE(inside(plan.notes, plan.frame.area));
  EXPECT_FALSE(plan.legend.overlaps(plan.notes));
  // The line falls from top left to bottom right: the free corners are
  // top right (the legend, first) and bottom left.
  EXPECT_GT(plan.legend.x, plan.frame.area.x + plan.frame.area.w / 2);
  EXPECT_LT(plan.legend.y, plan.frame.area.y + plan.frame.area.h / 2);
  EXPECT_LT(plan.notes.x, plan.frame.area.x + plan.frame.area.w / 2);
  EXPECT_GT(plan.notes.y, plan.frame.area.y + plan.frame.area.h / 2);
}

TEST(Compose, CrowdedDataMakeRoomAlongTheTop) {
  // Peaks of full height all along the band, and a baseline along the
  // bottom: no corner is free.
  plot::Figure fig;
  plot::Series a, b;
  a.label = "component one";
  b.label = "component two";
  for (int i = 0; i <= 2000; ++i) {
    double x = i * 0.001;
    a.x.push_back(x);
    b.x.push_back(x);
    a.y.push_back(std::pow(std::cos(x * 40), 40) * 8);
    b.y.push_back(std::pow(std::sin(x * 40), 40) * 6);
  }
  fig.series = {a, b};
  fig.notes = {"a note"};
  Planned p = plan_of(fig);
  const plot::Plan& plan = p.plan;
  EXPECT_EQ(plan.hidden, 0);
  EXPECT_GT(plan.frame.y.hi, p.y.hi);
  EXPECT_EQ(plan.frame.y.lo, p.y.lo);
  for (const plot::Rect& box : {plan.legend, plan.notes}) {
    EXPECT_TRUE(inside(box, plan.frame.area));
    // Highest data (8) below every box.
    EXPECT_GT(plan.frame.py(8), box.bottom());
  }
  EXPECT_FALSE(plan.legend.overlaps(plan.notes));
}

TEST(Compose, NoLabelsNoNotesNoBoxes) {
  plot::Figure fig = diagram();
  for (plot::Series& s : fig.series) s.label.clear();
  fig.notes.clear();
  Planned p = plan_of(fig);
  EXPECT_EQ(p.plan.legend.w, 0);
  EXPECT_EQ(p.plan.notes.w, 0);
  EXPECT_EQ(p.plan.hidden, 0);
  EXPECT_EQ(p.plan.frame.y.hi, p.y.hi);
  ASSERT_EQ(p.plan.shapes.size(), 2u);
  EXPECT_EQ(p.plan.shapes[0].markers.size(), 11u);
  EXPECT_EQ(p.plan.shapes[0].bars.size(), 11u);
}

}  // namespace
