// The pieces of the fit on their own: a bounded value through its change
// of variable, the windows' grammar, the noise from line-free channels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fit/bounded_parameter.hpp"
#include "ltefit/noise.hpp"
#include "ltefit/windows.hpp"

namespace {

TEST(BoundedParameter, ValuesGoThereAndBackAndNeverCrossABound) {
  // The log cases span 7 and 30 decades, and the last linear one sits only 0.001 below its max.
  const struct {
    double min, max, value;
    bool log;
  } cases[] = {{3, 300, 20, false}, {-5, 5, 0.4, false}, {1e10, 1e17, 6e13, true},
               {1, 1e30, 1e15, true}, {0.1, 5, 4.999, false}};
  for (const auto& c : cases) {
    fit::BoundedParameter p;
    p.min = c.min;
    p.max = c.max;
    p.log = c.log;
    const double u = p.internal(c.value);
    EXPECT_NEAR(p.value(u), c.value, 1e-12 * std::fabs(c.value) + 1e-12) << c.value;
    // A central difference over a step of 1e-6 in the internal variable checks the analytic slope
    // to one part in 1e5.
    const double h = 1e-6;
    EXPECT_NEAR(p.derivative(u), (p.value(u + h) - p.value(u - h)) / (2 * h),
                1e-5 * std::fabs(p.derivative(u)));
    // Internal values this far out may round onto a bound, so equality passes; going past it does
    // not.
    for (const double far : {-1e3, 1e3}) {
      EXPECT_GE(p.value(far), c.min);
      EXPECT_LE(p.value(far), c.max);
    }
  }
}

TEST(Windows, FrequencyOrVelocityByTheirUnit) {
  // A negative lower end is valid for a velocity but refused for a frequency, and reversed ends
  // are refused. The zeros in refused rows are not compared.
  const struct {
    const char* text;
    bool ok, velocity;
    double lo, hi;
  } cases[] = {
      {"115.27:115.28", true, false, 115.27, 115.28},
      {"115.27:115.28GHz", true, false, 115.27, 115.28},
      {"-5:5km/s", true, true, -5, 5},
      {"-5:12.5kms", true, true, -5, 12.5},
      {"5:-5km/s", false, false, 0, 0},
      {"115.28", false, false, 0, 0},
      {"a:b", false, false, 0, 0},
      {"-1:2", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    ltefit::Window w;
    std::string error;
    EXPECT_EQ(ltefit::parse_window(c.text, w, error), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(w.velocity, c.velocity) << c.text;
    EXPECT_DOUBLE_EQ(w.lo, c.lo);
    EXPECT_DOUBLE_EQ(w.hi, c.hi);
  }
}

TEST(Windows, ChannelsInsideAnyWindowAndNotBlank) {
  lte::ChannelGrid grid;
  grid.first_edge_hz = 100e9;
  grid.width_hz = 1e6;
  grid.count = 10;
  std::vector<double> tb(10, 1.0);
  tb[3] = std::numeric_limits<double>::quiet_NaN();
  ltefit::Window a, b;
  std::string error;
  ASSERT_TRUE(ltefit::parse_window("100.0015:100.0044", a, error));
  ASSERT_TRUE(ltefit::parse_window("100.008:100.009", b, error));
  // A channel counts by its centre, 100.0005 + 0.001 i GHz. The first window holds centres 1 to 3,
  // less the blank 3; channel 4 overlaps it, but its centre, 100.0045, lies outside. The second
  // holds only 100.0085, channel 8.
  const auto ch = ltefit::window_channels(grid, tb, {a, b}, lte::VelocityConvention::radio, 0);
  EXPECT_EQ(ch, (std::vector<std::size_t>{1, 2, 8}));
  // An empty window list selects every channel that is not blank: 10 less the NaN.
  EXPECT_EQ(ltefit::window_channels(grid, tb, {}, lte::VelocityConvention::radio, 0).size(), 9u);
  // In velocity about a rest frequency at the band's middle: +-1 MHz.
  ltefit::Window v;
  ASSERT_TRUE(ltefit::parse_window("-3.5:3.5km/s", v, error));
  // Centres 4 and 5 lie 0.5 MHz, or 1.5 km/s, from the rest frequency; the next ones lie 4.5 km/s
  // away, outside.
  const auto cv = ltefit::window_channels(grid, tb, {v}, lte::VelocityConvention::radio, 100.005e9);
  EXPECT_EQ(cv, (std::vector<std::size_t>{4, 5}));
}

TEST(Noise, FromTheChannelsTheModelLeavesBelowAThousandthOfItsPeak) {
  // The peak is 2.0, so the limit is 0.002. Channels 0 and 1 pass; 0.01 is above it, which keeps
  // the 5.0 K out, and the last channel is dropped for its NaN. The rms is sqrt((0.01 + 0.01) / 2)
  // = 0.1.
  const std::vector<double> model = {0, 1e-4, 2.0, 1.0, 0.01, 0};
  const std::vector<double> observed = {0.1, -0.1, 2.1, 0.9, 5.0, std::nan("")};
  const ltefit::NoiseEstimate e = ltefit::estimate_noise(observed, model);
  EXPECT_EQ(e.channels, 2u);
  EXPECT_DOUBLE_EQ(e.rms_k, 0.1);
}

}  // namespace
