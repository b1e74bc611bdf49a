// A component's spectrum in channels: the integrated intensity of one
// line against the line model's, thin and saturated; opacities that add
// before the exponential; channel means against a brute-force integral
// for lines wider and narrower than a channel; windows that reach into
// the band from outside it.
#include "lte/spectrum.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "lte/channel_average.hpp"
#include "lte/line.hpp"
#include "lte/radiation.hpp"
#include "lte_test_support.hpp"

namespace {

using lte::ChannelAverages;
using lte::ChannelGrid;
using lte::OpacityLine;
using lte::OpacityProfile;
using lte::VelocityConvention;
using lte_test::close;

constexpr double c_kms = 299792.458;
constexpr double co_freq = 115.2712018e9;

// Two levels and the line between them (carbon monoxide's 1-0).
molfile::Model two_level(int copies = 1, double a_factor = 1.0) {
  molfile::Model m;
  m.levels = {{0.0, 1.0}, {5.532, 3.0}};
  for (int k = 0; k < copies; ++k) {
    molfile::ModelLine line;
    line.freq_hz = co_freq;
    line.el_k = 0.0;
    line.eu_k = 5.532;
    line.gu = 3.0;
    line.a = 7.203e-8 * a_factor;
    m.lines.push_back(line);
  }
  return m;
}

// The spectrum of a component alone, T in K per channel.
std::vector<double> spectrum(const molfile::Model& model, double tex, double column,
                             const OpacityProfile& profile, const ChannelGrid& grid,
                             double tbg = 2.725, ChannelAverages* keep = nullptr) {
  const lte::PartitionValue q = lte::Partition(model).at(tex);
  const std::vector<OpacityLine> lines = lte::opacity_lines(model, q, tex, column, profile);
  ChannelAverages averages;
  std::vector<double> t;
  lte::component_brightness(grid, profile, lines, tex, tbg, lte::Beam{}, 0.0, averages, t);
  if (keep) *keep = averages;
  return t;
}

// A grid of `width_hz` channels covering `centre_hz` +- `half_hz`, its
// edges not lined up with the centre.
ChannelGrid grid_around(double centre_hz, double half_hz, double width_hz) {
  const auto n = static_cast<std::size_t>(std::ceil(2.0 * half_hz / width_hz));
  return ChannelGrid{centre_hz - half_hz + 0.3183 * width_hz, width_hz, n};
}

// W = sum T_i x c W_ch / nu0, K km/s.
double integrated(const std::vector<double>& t, const ChannelGrid& grid, double rest_hz) {
  double sum = 0;
  for (const double v : t) sum += v;
  return sum * c_kms * grid.width_hz / rest_hz;
}

// One line, thin or saturated, at several channel widths (from a tenth
// of the line to twice it): W from the channels equals the line model's
// W, 1.0645 dv dJ G(tau0), to 1e-6.  Shifted by v_lsr, the line is seen
// where J differs: W then scales with J at the shifted frequency.
TEST(Spectrum, OneLineIntegratesToTheLineModelsW) {
  const molfile::Model model = two_level();
  const double tex = 12.0;
  const double tbg = 2.725;
  for (const double vlsr : {0.0, 4.2e3}) {
    OpacityProfile profile;
    profile.fwhm_kms = 1.3;
    profile.vlsr_kms = vlsr;
    const double centre = co_freq * (1.0 - vlsr / c_kms);
    const double line_width_hz = co_freq * profile.fwhm_kms / c_kms;
    const double j_ratio =
        (lte::radiation_temperature(centre, tex) - lte::radiation_temperature(centre, tbg)) /
        (lte::radiation_temperature(co_freq, tex) - lte::radiation_temperature(co_freq, tbg));
    for (const double column : {1e12, 1e15, 1e17, 1e19}) {
      const lte::PartitionValue q = lte::Partition(model).at(tex);
      const lte::LineResult r = lte::line_at(model.lines[0], q, tex, column, {profile.fwhm_kms, tbg});
      if (column == 1e12) {
        EXPECT_LT(r.tau, 1e-3);
      }
      if (column == 1e19) {
        EXPECT_GT(r.tau, 1e3);
      }
      for (const double ratio : {0.1, 0.37, 1.0, 2.0}) {
        const ChannelGrid grid = grid_around(centre, 40.0 * line_width_hz, ratio * line_width_hz);
        const auto t = spectrum(model, tex, column, profile, grid, tbg);
        EXPECT_TRUE(close(integrated(t, grid, co_freq), r.w_kkms * j_ratio, 1e-6))
            << "tau0 = " << r.tau << ", channel/line = " << ratio << ", v_lsr = " << vlsr;
      }
    }
    if (vlsr > 0.0) {
      EXPECT_GT(std::fabs(j_ratio - 1.0), 1e-4);
    }
  }
}

// Opacities add before the exponential: two identical lines at one
// frequency are one line of twice the A, not twice the brightness.
TEST(Spectrum, IdenticalLinesAtOneFrequencyAddTheirOpacity) {
  OpacityProfile profile;
  profile.fwhm_kms = 1.0;
  const double width_hz = co_freq / c_kms;
  const ChannelGrid grid = grid_around(co_freq, 5.0 * width_hz, 0.2 * width_hz);
  const double tex = 10.0;
  const double column = 3e16;  // tau0 about 3 for one line
  // Q is the two-level sum in both models: only A differs.
  const auto pair = spectrum(two_level(2), tex, column, profile, grid);
  const auto doubled = spectrum(two_level(1, 2.0), tex, column, profile, grid);
  const auto single = spectrum(two_level(1), tex, column, profile, grid);
  double peak = 0;
  for (const double v : single) peak = std::max(peak, v);
  ASSERT_GT(peak, 1.0);
  double most_apart = 0;
  for (std::size_t i = 0; i < grid.count; ++i) {
    // Equal but where the doubled line's window reaches a little further
    // (its tau passes 1e-6 further out): by 1e-6 of the peak at most.
    EXPECT_NEAR(pair[i], doubled[i], 1e-6 * peak) << i;
    most_apart = std::max(most_apart, 2.0 * single[i] - pair[i]);
  }
  // Twice the brightness would be far brighter at the peak.
  EXPECT_GT(most_apart, 0.3 * peak);
}

// The mean of 1 - exp(-tau(nu)) over [a, b] by the composite Simpson rule
// on 4000 intervals: a brute-force reference.
double brute_mean(const OpacityProfile& profile, const std::vector<OpacityLine>& lines, double a,
                  double b) {
  const int m = 4000;
  const double h = (b - a) / m;
  double sum = 0;
  for (int k = 0; k <= m; ++k) {
    const double nu = a + h * k;
    double tau = 0;
    for (const OpacityLine& l : lines)
      if (nu > l.lo_hz && nu < l.hi_hz) tau += lte::opacity_at(profile, l, nu);
    sum += (k == 0 || k == m ? 1.0 : (k % 2 ? 4.0 : 2.0)) * -std::expm1(-tau);
  }
  return sum * h / 3.0 / (b - a);
}

// Channel means against brute force, for thin to saturated lines (one
// overlapping its neighbour) and channels from a fiftieth of a line to
// three hundred times its width, in each convention: within 1e-6 of the
// peak (1e-4 is asked).
TEST(ChannelAverage, MeansMatchABruteForceIntegral) {
  for (const VelocityConvention convention :
       {VelocityConvention::radio, VelocityConvention::optical, VelocityConvention::relativistic}) {
    OpacityProfile profile;
    profile.convention = convention;
    profile.fwhm_kms = 1.0;
    profile.vlsr_kms = 35.0;
    const double rest = 100e9;
    const double width_hz = rest / c_kms;
    for (const double ln_tau0 : {std::log(1e-3), std::log(3.0), std::log(1e4), 230.0}) {
      const std::vector<OpacityLine> lines = {
          lte::opacity_line(profile, rest, ln_tau0),
          lte::opacity_line(profile, rest + 0.63 * width_hz, ln_tau0 - 1.0)};
      const double lo = lines[0].lo_hz;
      const double hi = lines[1].hi_hz;
      for (const double ratio : {0.02, 0.3, 1.0, 7.0, 300.0}) {
        const double cw = ratio * width_hz;
        const auto n = static_cast<std::size_t>((hi - lo) / cw) + 3;
        const ChannelGrid grid{lo - 1.37 * cw, cw, n};
        ChannelAverages averages;
        lte::channel_averages(grid, profile, lines, averages);
        double peak = 0;
        double worst = 0;
        // Every channel of a coarse grid; a stride through a fine one.
        const std::size_t stride = n > 100 ? n / 41 : 1;
        for (std::size_t i = 0; i < n; i += stride) {
          const double a = std::max(grid.edge(i), lo);
          const double b = std::min(grid.edge(i + 1), hi);
          const double ref = b > a ? brute_mean(profile, lines, a, b) * (b - a) / cw : 0.0;
          peak = std::max(peak, ref);
          worst = std::max(worst, std::fabs(averages.emission[i] - ref));
        }
        EXPECT_LT(worst, 1e-6 * peak) << lte::convention_name(convention)
                                      << " ln tau0 = " << ln_tau0 << " channel/line = " << ratio;
      }
    }
  }
}

// Hundreds of lines piled within a fraction of their width (a crowded
// catalogue, hyperfine structure given line by line): the channel means
// are the brute-force ones, within 1e-6 of the peak, whether the lines
// are thin, thick or mixed.
TEST(ChannelAverage, HundredsOfOverlappingLines) {
  OpacityProfile profile;
  profile.fwhm_kms = 1.0;
  const double rest = 100e9;
  const double width_hz = rest / c_kms;
  for (const double ln_tau0 : {std::log(1e-6), std::log(1e-3), 2.0}) {
    std::vector<OpacityLine> lines;
    for (int k = 0; k < 600; ++k) {
      const double offset = 0.3 * width_hz * std::sin(0.7 * k);
      lines.push_back(lte::opacity_line(profile, rest + offset, ln_tau0 - 0.5 * (k % 5)));
    }
    double lo = lines[0].lo_hz;
    double hi = lines[0].hi_hz;
    for (const OpacityLine& l : lines) {
      lo = std::min(lo, l.lo_hz);
      hi = std::max(hi, l.hi_hz);
    }
    for (const double ratio : {0.3, 2.5}) {
      const double cw = ratio * width_hz;
      const auto n = static_cast<std::size_t>((hi - lo) / cw) + 3;
      const ChannelGrid grid{lo - 0.61 * cw, cw, n};
      ChannelAverages averages;
      lte::channel_averages(grid, profile, lines, averages);
      double peak = 0;
      double worst = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const double a = std::max(grid.edge(i), lo);
        const double b = std::min(grid.edge(i + 1), hi);
        const double ref = b > a ? brute_mean(profile, lines, a, b) * (b - a) / cw : 0.0;
        peak = std::max(peak, ref);
        worst = std::max(worst, std::fabs(averages.emission[i] - ref));
      }
      EXPECT_GT(peak, 0.0);
      EXPECT_LT(worst, 1e-6 * peak) << "ln tau0 = " << ln_tau0 << " channel/line = " << ratio;
    }
  }
}

// A line a tenth as wide as its channel: the channel holds its mean
// (brute force), which the value at the channel's centre misses by far.
TEST(ChannelAverage, ANarrowLineIsAveragedNotSampled) {
  OpacityProfile profile;
  profile.fwhm_kms = 0.2;
  const double rest = 100e9;
  const double cw = 10.0 * rest * profile.fwhm_kms / c_kms;
  const std::vector<OpacityLine> lines = {lte::opacity_line(profile, rest, std::log(2.0))};
  // The line sits 0.35 of a channel off the centre of channel 3 (3.5
  // widths of the line).
  const ChannelGrid grid{rest - 3.85 * cw, cw, 8};
  ChannelAverages averages;
  lte::channel_averages(grid, profile, lines, averages);
  const double mean = brute_mean(profile, lines, grid.edge(3), grid.edge(4));
  EXPECT_TRUE(close(averages.emission[3], mean, 1e-6));
  const double at_centre = -std::expm1(-lte::opacity_at(profile, lines[0], grid.centre(3)));
  EXPECT_LT(at_centre, 1e-10);
  EXPECT_GT(mean, 0.05);
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{6}, std::size_t{7}}) EXPECT_EQ(averages.emission[i], 0.0) << i;
}

// A window ends where tau_l = 1e-7 min(1, tau0); a line outside the band
// still adds its wing where its window reaches in, and nothing beyond.
TEST(ChannelAverage, WindowsAndWingsFromOutsideTheBand) {
  OpacityProfile profile;
  profile.fwhm_kms = 1.0;
  const double rest = 100e9;
  const double width_hz = rest / c_kms;
  for (const double tau0 : {1e-4, 1.0, 1e8}) {
    const OpacityLine l = lte::opacity_line(profile, rest, std::log(tau0));
    const double cut = lte::opacity_cut * std::min(1.0, tau0);
    EXPECT_TRUE(close(lte::opacity_at(profile, l, l.lo_hz), cut, 1e-9)) << tau0;
    EXPECT_TRUE(close(lte::opacity_at(profile, l, l.hi_hz), cut, 1e-9)) << tau0;
    // A band whose first channel straddles the window's top edge, the
    // line's centre far below the band.
    const ChannelGrid band{l.hi_hz - 0.05 * width_hz, 0.1 * width_hz, 20};
    ChannelAverages averages;
    lte::channel_averages(band, profile, std::vector<OpacityLine>{l}, averages);
    EXPECT_GT(averages.tau[0], 0.4 * cut) << tau0;
    EXPECT_LT(averages.tau[0], 2.0 * cut) << tau0;
    EXPECT_GT(averages.emission[0], 0.0) << tau0;
    for (std::size_t i = 1; i < band.count; ++i) EXPECT_EQ(averages.tau[i], 0.0) << tau0;
  }
  // Without opacity a line has no window.
  const OpacityLine none = lte::opacity_line(profile, rest, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(none.lo_hz, none.hi_hz);
  ChannelAverages averages;
  lte::channel_averages(ChannelGrid{rest - width_hz, 0.1 * width_hz, 20}, profile,
                        std::vector<OpacityLine>{none}, averages);
  for (const double v : averages.emission) EXPECT_EQ(v, 0.0);
}

// Many lines in any order give what each gives alone where they do not
// overlap; channels between them stay 0.
TEST(ChannelAverage, LinesInAnyOrderAndGapsBetween) {
  OpacityProfile profile;
  profile.fwhm_kms = 2.0;
  const double rest = 200e9;
  const double width_hz = rest * profile.fwhm_kms / c_kms;
  std::vector<OpacityLine> lines;
  for (const int k : {7, 2, 9, 0, 4}) lines.push_back(lte::opacity_line(profile, rest + k * 10.0 * width_hz, 0.0));
  const ChannelGrid grid{rest - 5.0 * width_hz, 0.25 * width_hz, 400};
  ChannelAverages all;
  lte::channel_averages(grid, profile, lines, all);
  std::vector<double> sum(grid.count, 0.0);
  for (const OpacityLine& l : lines) {
    ChannelAverages one;
    lte::channel_averages(grid, profile, std::vector<OpacityLine>{l}, one);
    for (std::size_t i = 0; i < grid.count; ++i) sum[i] += one.emission[i];
  }
  std::size_t zeros = 0;
  for (std::size_t i = 0; i < grid.count; ++i) {
    EXPECT_NEAR(all.emission[i], sum[i], 1e-15) << i;
    if (all.emission[i] == 0.0) ++zeros;
  }
  EXPECT_GT(zeros, 100u);
}

// The brightness of a component in a channel: the channel's mean of
// eta(nu) [J(Tex, nu) - J(Tbg, nu)] (1 - exp(-tau(nu))), J and eta taken
// across the channel, not at its centre: against brute force for
// channels a thousandth of the frequency wide over a broad line, seen
// through a dish.  The mean of the opacity factor alone is unchanged.
TEST(Spectrum, BrightnessIsTheBoxMeanOfTheWholeBrightness) {
  OpacityProfile profile;
  profile.fwhm_kms = 200.0;
  const double rest = 230.538e9;
  const std::vector<OpacityLine> lines = {lte::opacity_line(profile, rest, std::log(3.0))};
  const double cw = 1e-3 * rest;
  const ChannelGrid grid{lines[0].lo_hz - 0.37 * cw, cw, 7};
  const lte::Beam dish{0.0, 12.0};
  const double tex = 40.0;
  const double tbg = 2.725;
  ChannelAverages averages;
  std::vector<double> t;
  lte::component_brightness(grid, profile, lines, tex, tbg, dish, 9.0, averages, t);
  ChannelAverages opacity_only;
  lte::channel_averages(grid, profile, lines, opacity_only);
  EXPECT_TRUE(opacity_only.brightness.empty());
  const auto brightness = [&](double nu) {
    double tau = 0;
    for (const OpacityLine& l : lines)
      if (nu > l.lo_hz && nu < l.hi_hz) tau += lte::opacity_at(profile, l, nu);
    return lte::dilution(dish, 9.0, nu) *
           (lte::radiation_temperature(nu, tex) - lte::radiation_temperature(nu, tbg)) *
           -std::expm1(-tau);
  };
  double peak = 0;
  double worst = 0;
  double centre_rule = 0;  // how far J and eta at the centre would be
  for (std::size_t i = 0; i < grid.count; ++i) {
    const int m = 20000;
    const double a = grid.edge(i);
    const double h = cw / m;
    double sum = 0;
    for (int k = 0; k <= m; ++k)
      sum += (k == 0 || k == m ? 1.0 : (k % 2 ? 4.0 : 2.0)) * brightness(a + h * k);
    const double mean = sum * h / 3.0 / cw;
    peak = std::max(peak, std::fabs(mean));
    worst = std::max(worst, std::fabs(t[i] - mean));
    const double nu = grid.centre(i);
    const double at_centre = lte::dilution(dish, 9.0, nu) *
                             (lte::radiation_temperature(nu, tex) -
                              lte::radiation_temperature(nu, tbg)) *
                             opacity_only.emission[i];
    centre_rule = std::max(centre_rule, std::fabs(at_centre - mean));
    EXPECT_EQ(averages.emission[i], opacity_only.emission[i]) << i;
    EXPECT_EQ(averages.tau[i], opacity_only.tau[i]) << i;
  }
  EXPECT_GT(peak, 1.0);
  EXPECT_LT(worst, 1e-6 * peak);
  EXPECT_GT(centre_rule, 1e-4 * peak);
}

}  // namespace
