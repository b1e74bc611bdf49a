// The layout: a plot area inside the figure, at least two ticks on each
// axis, tick labels that do not touch, fonts large enough to read.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "cairo_context.hpp"
#include "plot/frame.hpp"
#include "plot/markup.hpp"
#include "plot/style.hpp"
#include "plot/text.hpp"

namespace {

TEST(Style, FontsReadableAtAThousandPixels) {
  plot::Style s = plot::style_for(1000, 600);
  EXPECT_GE(s.tick.size, 14);
  EXPECT_GE(s.box.size, 14);
  EXPECT_GT(s.label.size, s.tick.size);
  // Twice the size, twice the fonts; a tiny figure keeps them legible.
  EXPECT_DOUBLE_EQ(plot::style_for(2000, 1200).tick.size, 2 * s.tick.size);
  EXPECT_GE(plot::style_for(200, 120).tick.size, 0.7 * s.tick.size);
}

TEST(Frame, TicksAndLabelsFitForManyRangesAndSizes) {
  struct Size {
    int w, h;
  };
  const std::vector<plot::Range> ranges{
      {0, 1},          {-0.3, 8.9},     {230.497, 230.623}, {230538.0, 230538.49},
      {2e15, 3.3e16},  {-4.2e-5, -1e-5}, {-1e6, 1e6},        {0.95, 1.05},
      {24.1, 30.5},    {-2e-3, 1e-4},   {1e-300, 2e-300},   {-123456.0, 987654.0},
  };
  for (Size size : {Size{1000, 600}, Size{400, 300}, Size{2000, 1200}, Size{600, 900}}) {
    CairoContext c(size.w, size.h);
    plot::Figure fig;
    fig.width_px = size.w;
    fig.height_px = size.h;
    fig.title = "A title";
    fig.x_label = "Frequency (GHz)";
    fig.y_label = "ln(N_u/g_u)";
    plot::Style style = plot::style_for(size.w, size.h);
    for (const plot::Range& x : ranges) {
      for (const plot::Range& y : {ranges[1], x}) {
        plot::Frame f = plot::lay_out(c.cr, fig, style, x, y);
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " x " << x.lo << ".."
                                        << x.hi << " y " << y.lo << ".." << y.hi);
        EXPECT_GT(f.area.x, 0);
        EXPECT_GT(f.area.y, 0);
        EXPECT_LT(f.area.right(), size.w);
        EXPECT_LT(f.area.bottom(), size.h);
        EXPECT_GT(f.area.w, 0.5 * size.w);
        ASSERT_GE(f.x_ticks.values.size(), 2u);
        ASSERT_GE(f.y_ticks.values.size(), 2u);
        // x labels side by side with a gap; y labels one above another.
        for (std::size_t i = 1; i < f.x_ticks.values.size(); ++i) {
          double w0 = plot::measure_text(c.cr, plot::parse_markup(f.x_ticks.labels[i - 1]),
                                         style.tick).width;
          double w1 = plot::measure_text(c.cr, plot::parse_markup(f.x_ticks.labels[i]),
                                         style.tick).width;
          double apart = f.px(f.x_ticks.values[i]) - f.px(f.x_ticks.values[i - 1]);
          EXPECT_GT(apart, (w0 + w1) / 2 + 0.5 * style.tick.size) << f.x_ticks.labels[i];
        }
        double line = plot::measure_text(c.cr, plot::literal("0"), style.tick).height();
        double apart = f.py(f.y_ticks.values[0]) - f.py(f.y_ticks.values[1]);
        EXPECT_GT(apart, line);
        // The widest y label fits left of the area.
        for (const std::string& label : f.y_ticks.labels) {
          EXPECT_LT(plot::measure_text(c.cr, plot::parse_markup(label), style.tick).width,
                    f.area.x);
        }
        // The last x label does not run off the figure.
        double last = plot::measure_text(c.cr, plot::parse_markup(f.x_ticks.labels.back()),
                                         style.tick).width;
        EXPECT_LE(f.px(f.x_ticks.values.back()) + last / 2, size.w);
      }
    }
  }
}

}  // namespace
