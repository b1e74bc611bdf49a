// Boxes over the plot area go where they hide the least data.
#include <gtest/gtest.h>

#include <vector>

#include "plot/occupancy.hpp"
#include "plot/placement.hpp"

namespace {

const plot::Rect area{100, 50, 800, 500};  // x 100..900, y 50..550

TEST(Placement, TheEmptyCornerAndNoOverlapWithTakenBoxes) {
  // Data along the diagonal from bottom left to top right: the top left
  // and bottom right corners are free.
  plot::Occupancy ink(area, 6);
  ink.mark_segment({100, 550}, {900, 50});
  plot::Placement p = plot::place_box(area, 200, 80, 10, ink, {}, false);
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.hidden, 0);
  EXPECT_DOUBLE_EQ(p.box.x, 110);  // top left
  EXPECT_DOUBLE_EQ(p.box.y, 60);
  plot::Placement q = plot::place_box(area, 200, 80, 10, ink, {p.box}, false);
  ASSERT_TRUE(q.found);
  EXPECT_EQ(q.hidden, 0);
  EXPECT_DOUBLE_EQ(q.box.right(), 890);  // bottom right
  EXPECT_DOUBLE_EQ(q.box.bottom(), 540);
  EXPECT_FALSE(p.box.overlaps(q.box));
}

TEST(Placement, TiesGoToTheTopRightAndTopOnlyKeepsToTheTop) {
  plot::Occupancy empty(area, 6);
  plot::Placement p = plot::place_box(area, 200, 80, 10, empty, {}, false);
  EXPECT_DOUBLE_EQ(p.box.right(), 890);
  EXPECT_DOUBLE_EQ(p.box.y, 60);

  // Ink everywhere along the top: without top_only the box goes down.
  plot::Occupancy top(area, 6);
  top.mark_segment({100, 80}, {900, 80});
  p = plot::place_box(area, 200, 80, 10, top, {}, false);
  EXPECT_EQ(p.hidden, 0);
  EXPECT_GT(p.box.y, 400);
  p = plot::place_box(area, 200, 80, 10, top, {}, true);
  EXPECT_DOUBLE_EQ(p.box.y, 60);
  EXPECT_GT(p.hidden, 0);
  // A second box along the top stacks beside or below the first.
  plot::Placement q = plot::place_box(area, 700, 80, 10, empty, {p.box}, true);
  ASSERT_TRUE(q.found);
  EXPECT_FALSE(q.box.overlaps(p.box));
  EXPECT_DOUBLE_EQ(q.box.y, p.box.bottom() + 10);
}

TEST(Placement, ABoxBiggerThanTheAreaIsNotFound) {
  plot::Occupancy empty(area, 6);
  EXPECT_FALSE(plot::place_box(area, 900, 80, 10, empty, {}, false).found);
}

}  // namespace
