// Figures with nothing to draw, or that do not hold together, are refused
// with one sentence and no bytes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plot/render.hpp"

namespace {

// Probes both sides of the line at which plot::render refuses a figure. One test sends a table of
// bad figures through PNG, PDF and SVG, checking return value, message and output string together;
// the other sends awkward but drawable data through PNG alone and expects bytes.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const double big = std::numeric_limits<double>::max();

plot::Series line(std::vector<double> x, std::vector<double> y, std::string label = "") {
  plot::Series s;
  s.x = std::move(x);
  s.y = std::move(y);
  s.label = std::move(label);
  return s;
}

TEST(RenderRefusal, EveryFormatRefusesWithAMessage) {
  struct Case {
    std::string name;
    plot::Figure fig;
    std::string message_part;
  };
  // The default size is within the limits, so a case that passes no size can only be refused for
  // its data.
  auto figure = [](std::vector<plot::Series> series, int w = 1000, int h = 600) {
    plot::Figure f;
    f.series = std::move(series);
    f.width_px = w;
    f.height_px = h;
    return f;
  };
  plot::Series bars = line({1, 2}, {1, 2}, "measured");
  bars.style = plot::Series::Style::points_with_error_bars;
  // One error for two points, which breaks the one-per-point rule.
  bars.y_error = {0.1};
  // In the non-finite case each point still has one finite coordinate: (nan, 1), (1, nan), (inf,
  // 2) and (2, -inf). In the span case both ends are finite, but big - (-big) overflows to
  // infinity.
  const std::vector<Case> cases{
      {"no series", figure({}), "nothing to draw"},
      {"empty series", figure({line({}, {})}), "nothing to draw"},
      {"only non-finite points", figure({line({nan, 1, inf}, {1, nan, 2}), line({2}, {-inf})}),
       "no point has a finite x and y"},
      {"x and y of different lengths",
       figure({line({1, 2}, {1, 2}), line({1, 2, 3}, {1, 2}, "model")}),
       "series 2 (model) has 3 x values and 2 y values"},
      {"error bars not one per point", figure({bars}),
       "series 1 (measured) has 1 error bars for 2 points"},
      {"span beyond the doubles", figure({line({-big, big}, {0, 1})}), "span"},
      {"too small", figure({line({0, 1}, {0, 1})}, 99, 600), "outside 100 to 20000"},
      {"too large", figure({line({0, 1}, {0, 1})}, 1000, 20001), "outside 100 to 20000"},
      {"negative size", figure({line({0, 1}, {0, 1})}, -5, 600), "outside"},
  };
  for (const Case& c : cases) {
    for (plot::Format format : {plot::Format::png, plot::Format::pdf, plot::Format::svg}) {
      // Starts non-empty, so the emptiness check below shows that a refusal clears old output.
      std::string bytes = "left over", error;
      EXPECT_FALSE(plot::render(c.fig, format, bytes, error)) << c.name;
      EXPECT_NE(error.find(c.message_part), std::string::npos) << c.name << ": " << error;
      EXPECT_TRUE(bytes.empty()) << c.name;
    }
  }
}

TEST(RenderRefusal, OneFinitePointAConstantOrATinySpanStillDraws) {
  const double tiniest = std::numeric_limits<double>::denorm_min();
  // Only (3, 2) is finite in the first series. 1e-320 and denorm_min are subnormal, and halving
  // the latter gives 0; -1e307 to 1e307 spans 2e307, still a finite double.
  for (const plot::Series& s :
       {line({nan, 3, 4}, {1, 2, nan}), line({1, 2, 3}, {0, 0, 0}), line({5, 5}, {-7, -7}),
        line({0, 1e-320}, {0, 2e-320}), line({0, tiniest}, {0, 1}),
        line({1e300, 1e301}, {-1e307, 1e307})}) {
    plot::Figure fig;
    fig.series = {s};
    std::string bytes, error;
    EXPECT_TRUE(plot::render(fig, plot::Format::png, bytes, error)) << error;
    EXPECT_FALSE(bytes.empty());
  }
}

}  // namespace
