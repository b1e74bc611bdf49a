// The integrated intensity of a group of lines over a window: against a
// fine reference integral of the same brightness, against the single-line
// W where the answer is known exactly, and its derivative in ln N.
#include "lte/window_integral.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "lte/line.hpp"
#include "lte/radiation.hpp"
#include "lte_test_support.hpp"

namespace {

using lte_test::close;

constexpr double c_kms = 299792.458;

struct Component {
  double offset_hz;  // from 23.6945 GHz
  double a;          // Einstein A, s-1
  double gu;
};

// A group like an inversion line with hyperfine satellites, every upper
// level at 24.4 K; Q = 30.
molfile::Model group(const std::vector<Component>& components) {
  molfile::Model m;
  m.kind = molfile::FileKind::catalogue;
  for (const Component& c : components) {
    molfile::ModelLine l;
    l.freq_hz = 23.6945e9 + c.offset_hz;
    l.eu_k = 24.4;
    l.el_k = 24.4 - l.freq_hz * (6.62607015e-27 / 1.380649e-16);
    l.gu = c.gu;
    l.a = c.a;
    m.lines.push_back(l);
  }
  return m;
}

lte::PartitionValue q30() {
  lte::PartitionValue q;
  q.q = 30.0;
  q.ln_q = std::log(30.0);
  q.ln_relative = q.ln_q;
  return q;
}

std::vector<std::size_t> all(const molfile::Model& m) {
  std::vector<std::size_t> v(m.lines.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = i;
  return v;
}

// The column at which the model's first line has the peak optical depth
// `tau0`.
double column_for(const molfile::Model& m, double tau0, double tex, double width) {
  return tau0 * std::exp(-lte::ln_peak_tau(m.lines[0], 1.0, tex, q30(), width));
}

// The same integral by Simpson's rule on `intervals` equal steps, every
// term written out here: the Gaussians in the radio convention, J(T) at
// each frequency.
double reference_w(const molfile::Model& m, double column, double tex, double tbg,
                   double width, const lte::Window& w, int intervals) {
  std::vector<double> tau0;
  for (const molfile::ModelLine& l : m.lines)
    tau0.push_back(std::exp(lte::ln_peak_tau(l, column, tex, q30(), width)));
  const auto brightness = [&](double nu) {
    double tau = 0.0;
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
      const double u = c_kms * (m.lines[i].freq_hz - nu) / (m.lines[i].freq_hz * width);
      tau += tau0[i] * std::exp(-4.0 * std::numbers::ln2 * u * u);
    }
    return (lte::radiation_temperature(nu, tex) - lte::radiation_temperature(nu, tbg)) *
           -std::expm1(-tau);
  };
  const double h = (w.hi_hz - w.lo_hz) / intervals;
  double sum = brightness(w.lo_hz) + brightness(w.hi_hz);
  for (int k = 1; k < intervals; ++k)
    sum += (k % 2 == 1 ? 4.0 : 2.0) * brightness(w.lo_hz + h * k);
  return sum * h / 3.0 * c_kms / w.reference_hz;
}

// NH3 (1,1)-like: the main line of two nearly coincident components, inner
// and outer satellites.
const std::vector<Component> hyperfine = {{-1.5341e6, 2.857e-7, 3},  {-0.5809e6, 2.143e-7, 5},
                                          {0.0, 6.427e-7, 5},        {6.7e3, 2.142e-7, 3},
                                          {0.5904e6, 3.571e-7, 3},   {1.5452e6, 8.570e-7, 1}};

TEST(WindowIntegral, AgreesWithAFineReferenceAtEveryOpticalDepth) {
  const molfile::Model m = group(hyperfine);
  const lte::Window window{23.6925e9, 23.6965e9, 23.6945e9};
  struct Case {
    double tau0;   // of the first line
    double width;  // km/s
  };
  // From thin to a main line saturated far beyond 1, lines apart and
  // blended into one another (3 km/s: the satellites overlap).
  for (const Case& c : {Case{1e-4, 0.5}, Case{1.0, 0.5}, Case{30.0, 0.5}, Case{1e4, 0.5},
                        Case{3.0, 3.0}, Case{300.0, 0.2}}) {
    SCOPED_TRACE("tau0 " + std::to_string(c.tau0) + ", width " + std::to_string(c.width));
    const double column = column_for(m, c.tau0, 20.0, c.width);
    const lte::WindowIntegral got =
        lte::window_integral(m, all(m), q30(), 20.0, column, c.width, 2.725, window);
    const double want = reference_w(m, column, 20.0, 2.725, c.width, window, 400000);
    EXPECT_TRUE(close(got.w_kkms, want, 1e-11));
  }
}

TEST(WindowIntegral, CoincidentLinesAreOneLineOfTheirSummedOpacity) {
  // Two lines at one frequency: their opacities add into one Gaussian of
  // the summed tau0, whose W line_at gives exactly; the sum of their
  // single-line W is larger once they are thick.
  const molfile::Model two = group({{0.0, 3e-7, 3}, {0.0, 1e-7, 3}});
  const molfile::Model one = group({{0.0, 4e-7, 3}});
  const lte::Window window{23.69e9, 23.699e9, 23.6945e9};
  for (const double tau0 : {1e-3, 0.5, 5.0, 500.0}) {
    SCOPED_TRACE(tau0);
    const double column = column_for(one, tau0, 15.0, 1.0);
    const double w =
        lte::window_integral(two, all(two), q30(), 15.0, column, 1.0, 2.725, window).w_kkms;
    const lte::LineResult single = lte::line_at(one.lines[0], q30(), 15.0, column, {1.0, 2.725});
    // J changes across the line by parts in 10^5; its first order cancels.
    EXPECT_TRUE(close(w, single.w_kkms, 1e-10));
    double separate = 0.0;
    for (const molfile::ModelLine& l : two.lines)
      separate += lte::line_at(l, q30(), 15.0, column, {1.0, 2.725}).w_kkms;
    if (tau0 >= 0.5) {
      EXPECT_LT(w, 0.95 * separate);
    }
  }
}

TEST(WindowIntegral, ThinLinesAddTheirShareOfTheWindowInItsVelocity) {
  // Thin lines 1 MHz apart; the window's edge at the second's centre
  // keeps half of it, and its velocity axis about the first line makes the
  // second's W nu_2/nu_1 of its own.
  const molfile::Model m = group({{0.0, 3e-7, 3}, {1e6, 2e-7, 3}});
  const double nu1 = m.lines[0].freq_hz, nu2 = m.lines[1].freq_hz;
  const lte::Window window{nu1 - 2e6, nu2, nu1};
  const double column = column_for(m, 1e-7, 20.0, 1.0);
  const double w = lte::window_integral(m, all(m), q30(), 20.0, column, 1.0, 2.725, window).w_kkms;
  const double w1 = lte::line_at(m.lines[0], q30(), 20.0, column, {1.0, 2.725}).w_kkms;
  const double w2 = lte::line_at(m.lines[1], q30(), 20.0, column, {1.0, 2.725}).w_kkms;
  const double fwhm2 = 1.0 * nu2 / c_kms;
  EXPECT_DOUBLE_EQ(lte::profile_share(nu2, fwhm2, window.lo_hz, window.hi_hz), 0.5);
  // Thin to 1e-7: the rest is the optical depth's second order.
  EXPECT_TRUE(close(w, w1 + 0.5 * w2 * nu2 / nu1, 1e-6));
}

TEST(WindowIntegral, ProfileShare) {
  struct Case {
    double lo, hi;  // in FWHM from the centre
    double share;
  };
  // erf(sqrt(ln 2)) = 0.76096...: half a FWHM either side.
  for (const Case& c : {Case{-0.5, 0.5, 0.7609681085504878}, Case{0.0, 100.0, 0.5},
                        Case{-100.0, 100.0, 1.0}, Case{3.0, 4.0, 0.5 * std::erfc(6.0 * std::sqrt(std::numbers::ln2)) - 0.5 * std::erfc(8.0 * std::sqrt(std::numbers::ln2))},
                        Case{-4.0, -3.0, 0.5 * std::erfc(6.0 * std::sqrt(std::numbers::ln2)) - 0.5 * std::erfc(8.0 * std::sqrt(std::numbers::ln2))}}) {
    SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi));
    EXPECT_TRUE(close(lte::profile_share(1e9, 2e3, 1e9 + c.lo * 2e3, 1e9 + c.hi * 2e3), c.share,
                      1e-13));
  }
}

TEST(WindowIntegral, DerivativeInLnColumn) {
  const molfile::Model m = group(hyperfine);
  const lte::Window window{23.6925e9, 23.6965e9, 23.6945e9};
  for (const double tau0 : {0.01, 2.0, 200.0}) {
    SCOPED_TRACE(tau0);
    const double column = column_for(m, tau0, 20.0, 0.5);
    const double h = 1e-5;
    const auto w = [&](double n) {
      return lte::window_integral(m, all(m), q30(), 20.0, n, 0.5, 2.725, window).w_kkms;
    };
    const double numeric = (w(column * std::exp(h)) - w(column * std::exp(-h))) / (2.0 * h);
    EXPECT_TRUE(close(
        lte::window_integral(m, all(m), q30(), 20.0, column, 0.5, 2.725, window).dw_dln_column,
        numeric, 1e-8));
  }
}

}  // namespace
