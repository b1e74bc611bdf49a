// A long polyline reduced per pixel column keeps what the pixels show:
// in every column the same lowest and highest point, the same first and
// last, and never more than four vertices for a run of points.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "plot/column_reducer.hpp"

namespace {

struct ColumnSummary {
  double low = INFINITY, high = -INFINITY;
  int vertices = 0;
};

std::map<long, ColumnSummary> summarise(const std::vector<plot::Polyline>& pieces) {
  std::map<long, ColumnSummary> out;
  for (const plot::Polyline& line : pieces) {
    for (const plot::Point& p : line) {
      ColumnSummary& c = out[static_cast<long>(std::floor(p.x))];
      c.low = std::min(c.low, p.y);
      c.high = std::max(c.high, p.y);
      ++c.vertices;
    }
  }
  return out;
}

TEST(ColumnReducer, KeepsEachColumnsExtremesEndsAndOrder) {
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 40);
  plot::Polyline original;
  plot::ColumnReducer reducer;
  // 10^5 points over 200 columns, x ascending.
  for (int i = 0; i < 100000; ++i) {
    plot::Point p{i * 0.002, 300 + 100 * std::sin(i * 1e-4) + noise(rng)};
    original.push_back(p);
    reducer.add(p);
  }
  std::vector<plot::Polyline> pieces = reducer.take();
  ASSERT_EQ(pieces.size(), 1u);
  const plot::Polyline& reduced = pieces[0];
  EXPECT_LE(reduced.size(), 4u * 200u);
  EXPECT_EQ(reduced.front().x, original.front().x);
  EXPECT_EQ(reduced.front().y, original.front().y);
  EXPECT_EQ(reduced.back().x, original.back().x);
  EXPECT_EQ(reduced.back().y, original.back().y);
  std::map<long, ColumnSummary> want = summarise({original});
  std::map<long, ColumnSummary> got = summarise(pieces);
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [column, w] : want) {
    EXPECT_EQ(got[column].low, w.low) << column;
    EXPECT_EQ(got[column].high, w.high) << column;
    EXPECT_LE(got[column].vertices, 4) << column;
  }
  // The reduced vertices are a subsequence of the original ones.
  std::size_t j = 0;
  for (const plot::Point& p : original) {
    if (j < reduced.size() && p.x == reduced[j].x && p.y == reduced[j].y) ++j;
  }
  EXPECT_EQ(j, reduced.size());
}

TEST(ColumnReducer, SparsePointsPassUnchangedAndBreaksMakePieces) {
  plot::ColumnReducer reducer;
  reducer.add({0.5, 1});
  reducer.add({3.5, 2});
  reducer.break_line();
  reducer.break_line();  // a second break makes no empty piece
  reducer.add({7.5, 3});
  // A column revisited after leaving it is a new run, not merged with
  // the first (x need not be ascending).
  reducer.add({8.5, 4});
  reducer.add({7.2, 5});
  std::vector<plot::Polyline> pieces = reducer.take();
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_EQ(pieces[0].size(), 2u);
  EXPECT_EQ(pieces[0][1].y, 2);
  ASSERT_EQ(pieces[1].size(), 3u);
  EXPECT_EQ(pieces[1][2].y, 5);
  EXPECT_TRUE(reducer.take().empty());
}

}  // namespace
