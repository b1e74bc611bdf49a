// A second scale along the top edge (a spectrum's frequency over its
// velocity): room is made for it above the plot area, its ticks are nice
// values in its own units placed where they map to, inside the area and
// with labels apart, whichever way the map runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "cairo_context.hpp"
#include "plot/frame.hpp"
#include "plot/markup.hpp"
#include "plot/style.hpp"
#include "plot/text.hpp"

namespace {

TEST(TopScale, RoomAboveAndTicksWhereTheyMap) {
  const struct {
    const char* what;
    plot::Range x;
    double (*to)(double);
    double (*from)(double);
  } cases[] = {
      // Radio velocity to frequency: a falling map.
      {"radio", {-20, 30}, [](double v) { return 115.2712018 * (1 - v / 299792.458); },
       [](double f) { return 299792.458 * (1 - f / 115.2712018); }},
      // Optical: not linear.
      {"optical", {-3e4, 9e4}, [](double v) { return 115.2712018 / (1 + v / 299792.458); },
       [](double f) { return 299792.458 * (115.2712018 / f - 1); }},
      // A rising map.
      {"scaled", {0, 1}, [](double x) { return 1e3 * x + 5; }, [](double t) { return (t - 5) / 1e3; }},
  };
  for (const auto& k : cases) {
    CairoContext cc(1000, 600);
    plot::Figure fig;
    fig.title = "A title";
    fig.x_label = "Velocity (km/s)";
    fig.y_label = "T_B (K)";
    const plot::Style style = plot::style_for(1000, 600);
    const plot::Frame plain = plot::lay_out(cc.cr, fig, style, k.x, {0, 1});
    fig.top_label = "Frequency (GHz)";
    fig.to_top = k.to;
    fig.from_top = k.from;
    const plot::Frame f = plot::lay_out(cc.cr, fig, style, k.x, {0, 1});
    // Room for the tick labels and the label: more than two lines of text.
    EXPECT_GT(f.area.y, plain.area.y + 2 * style.tick.size) << k.what;
    ASSERT_GE(f.top_ticks.values.size(), 3u) << k.what;
    EXPECT_EQ(f.top_ticks.labels.size(), f.top_ticks.values.size());
    double last = -1;
    for (std::size_t i = 0; i < f.top_ticks.values.size(); ++i) {
      const double x = f.px(k.from(f.top_ticks.values[i]));
      EXPECT_GE(x, f.area.x - 1e-9) << k.what << " " << f.top_ticks.labels[i];
      EXPECT_LE(x, f.area.right() + 1e-9) << k.what << " " << f.top_ticks.labels[i];
      // The value maps back to itself.
      EXPECT_NEAR(k.to(k.from(f.top_ticks.values[i])), f.top_ticks.values[i],
                  1e-9 * std::fabs(f.top_ticks.values[i]))
          << k.what;
      if (i > 0) {
        // Apart by more than half of the two labels' widths.
        const double w0 =
            plot::measure_text(cc.cr, plot::parse_markup(f.top_ticks.labels[i - 1]), style.tick).width;
        const double w1 =
            plot::measure_text(cc.cr, plot::parse_markup(f.top_ticks.labels[i]), style.tick).width;
        EXPECT_GT(std::fabs(x - last), (w0 + w1) / 2) << k.what;
      }
      last = x;
    }
  }
}

}  // namespace
