// The colours series get: their own choice, else the next one free;
// grey for muted ones.
#include <gtest/gtest.h>

#include <vector>

#include "plot/palette.hpp"

namespace {

plot::Series with(int colour, bool muted = false) {
  plot::Series s;
  s.colour = colour;
  s.muted = muted;
  return s;
}

TEST(Palette, ColoursAssignedInOrderAroundExplicitChoices) {
  struct Case {
    std::vector<plot::Series> series;
    std::vector<int> colours;
  };
  const int n = static_cast<int>(plot::palette_size());
  const std::vector<Case> cases{
      {{with(-1), with(-1), with(-1)}, {0, 1, 2}},
      // A muted series takes no colour.
      {{with(-1, true), with(-1), with(-1)}, {-1, 0, 1}},
      // Explicit choices are kept and skipped by the automatic ones,
      // wherever they come in the list.
      {{with(-1), with(0), with(-1)}, {1, 0, 2}},
      {{with(1), with(-1), with(-1)}, {1, 0, 2}},
      // Indices beyond the palette wrap around.
      {{with(n + 2)}, {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(plot::assign_colours(c.series), c.colours);

  // More series than colours: every colour is used before any repeats.
  std::vector<plot::Series> many(static_cast<std::size_t>(n + 3), with(-1));
  std::vector<int> got = plot::assign_colours(many);
  for (int i = 0; i < n + 3; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], i % n);
}

TEST(Palette, ColoursAreDistinctAndVisibleOnWhite) {
  const int n = static_cast<int>(plot::palette_size());
  for (int i = 0; i < n; ++i) {
    plot::Colour a = plot::palette_colour(i);
    // Not white, and not the muted grey.
    EXPECT_LT(a.r + a.g + a.b, 2.7) << i;
    for (int j = 0; j < i; ++j) {
      plot::Colour b = plot::palette_colour(j);
      EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 0.3) << i << j;
    }
  }
  plot::Colour grey = plot::muted_colour();
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
}

}  // namespace
