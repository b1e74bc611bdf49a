// Labels over the data on a crowded band: none touches another, a leader,
// the legend or the notes; the heaviest are kept; all fit in the plot area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cairo_context.hpp"
#include "plot/compose.hpp"
#include "plot/style.hpp"

namespace {

TEST(Labels, CrowdedBandKeepsTheHeaviestWithoutOverlap) {
  plot::Figure fig;
  fig.title = "crowded";
  fig.notes = {"N = 1e15 cm^{-2}, T_{ex} = 20 K"};
  plot::Series s;
  s.label = "model";
  // Forty narrow peaks of varied heights, far closer than a label's width.
  for (int i = 0; i < 400; ++i) {
    double x = i / 400.0;
    s.x.push_back(x);
    s.y.push_back(i % 10 == 5 ? 1.0 + (i * 37 % 17) / 10.0 : 0.0);
    if (i % 10 == 5)
      fig.labels.push_back({x, s.y.back(), "X " + std::to_string(i / 10) + " - 0",
                            s.y.back()});
  }
  fig.series.push_back(s);
  CairoContext c(fig.width_px, fig.height_px);
  const plot::Style style = plot::style_for(fig.width_px, fig.height_px);
  const plot::Plan plan = plot::plan_figure(c.cr, fig, style, {0, 1}, {0, 2.8});
  ASSERT_GE(plan.labels.size(), 4u);
  EXPECT_LT(plan.labels.size(), fig.labels.size());  // some had to go
  const plot::Rect& area = plan.frame.area;
  double lightest_kept = 1e9;
  for (std::size_t a = 0; a < plan.labels.size(); ++a) {
    const plot::PlacedLabel& p = plan.labels[a];
    lightest_kept = std::min(lightest_kept, fig.labels[p.index].weight);
    EXPECT_GE(p.box.y, area.y);
    EXPECT_GE(p.box.x, area.x);
    EXPECT_LE(p.box.right(), area.right());
    for (const plot::Rect& box : {plan.legend, plan.notes}) {
      EXPECT_FALSE(p.box.overlaps(box)) << fig.labels[p.index].text;
      EXPECT_FALSE(p.leader_box().overlaps(box)) << fig.labels[p.index].text;
    }
    for (std::size_t b = a + 1; b < plan.labels.size(); ++b) {
      const plot::PlacedLabel& q = plan.labels[b];
      EXPECT_FALSE(p.box.overlaps(q.box))
          << fig.labels[p.index].text << " and " << fig.labels[q.index].text;
      EXPECT_FALSE(p.leader_box().overlaps(q.box));  // empty without a leader
      EXPECT_FALSE(q.leader_box().overlaps(p.box));
    }
  }
  // The heaviest label of all (2.6, several share it) is among those kept.
  double heaviest = 0;
  for (const plot::Label& l : fig.labels) heaviest = std::max(heaviest, l.weight);
  bool kept = false;
  for (const plot::PlacedLabel& p : plan.labels) kept |= fig.labels[p.index].weight == heaviest;
  EXPECT_TRUE(kept);
  EXPECT_GT(heaviest, lightest_kept - 1e-12);
  // No label stands beside a heavier one left out (within half its width).
  std::vector<bool> kept_index(fig.labels.size(), false);
  for (const plot::PlacedLabel& p : plan.labels) kept_index[p.index] = true;
  for (const plot::PlacedLabel& p : plan.labels) {
    for (std::size_t j = 0; j < fig.labels.size(); ++j) {
      if (kept_index[j] || fig.labels[j].weight <= fig.labels[p.index].weight) continue;
      const double at = plan.frame.px(fig.labels[j].x);
      EXPECT_FALSE(at > p.box.x - p.box.w / 2 && at < p.box.right() + p.box.w / 2)
          << fig.labels[p.index].text << " beside the heavier " << fig.labels[j].text;
    }
  }
}

}  // namespace
