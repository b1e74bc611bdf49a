// lte::line_at over extreme conditions: every answer a double can hold
// comes out finite and right, one beyond a double comes out infinite (for
// the program to refuse) or, below the smallest, as the nearest double;
// never NaN, never -0.  The reference is the same formula in the 80-bit
// long double, whose exponent reaches 1e+-4932, so that none of these
// cases leaves its range on the way.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "lte/curve_of_growth.hpp"
#include "lte/line.hpp"
#include "lte/partition.hpp"

namespace {

static_assert(LDBL_MAX_EXP >= 16384, "the reference needs the 80-bit long double");

using LD = long double;

constexpr LD h = 6.62607015e-27L;
constexpr LD k = 1.380649e-16L;
constexpr LD c = 2.99792458e10L;
constexpr LD pi = 3.141592653589793238462643383279502884L;
constexpr LD area = 1.0644670194312262L;  // phys::gaussian_area_per_fwhm, as the program has it

struct Case {
  const char* what;
  double tex, column, width_kms, tbg;
  double a, gu, freq_hz;
  double eu_k = -1;  // default: h nu / k above a ground level at 0 K
  double el_k = 0;
  double lower_weight = 1;
};

struct Expected {
  LD pop_u, tau, tr, w, flux;
};

LD radiation(LD nu, LD t) {
  if (!(t > 0)) return 0;
  const LD t_nu = h * nu / k;
  return t_nu / std::expm1(t_nu / t);
}

Expected reference(const Case& x, LD eu, LD el) {
  Expected e{};
  const LD q = x.lower_weight * std::exp(-el / x.tex) + x.gu * std::exp(-eu / x.tex);
  const LD nu = x.freq_hz;
  e.pop_u = x.gu * std::exp(-eu / x.tex) / q;
  // exp(-E_l/T) - exp(-E_u/T) in the form that keeps its digits when the
  // two are close.
  const LD difference = std::exp(-el / x.tex) * -std::expm1(-(eu - el) / x.tex);
  e.tau = c * c * c * x.a * x.column * x.gu * difference /
          (8 * pi * nu * nu * nu * area * x.width_kms * 1e5L * q);
  const LD contrast = radiation(nu, x.tex) - radiation(nu, x.tbg);
  e.tr = contrast * -std::expm1(-e.tau);
  // G(tau0): its own tests cover it; here, its first-order form where tau
  // is small and lte's function otherwise.
  LD g = 0;
  if (e.tau < 1e-10L)
    g = e.tau * (1 - e.tau / (2 * std::sqrt(2.0L)));
  else
    g = lte::gaussian_growth_ln(static_cast<double>(std::log(e.tau)));
  e.w = area * x.width_kms * contrast * g;
  e.flux = 2 * k * nu * nu * nu / (c * c * c) * e.w * 1e5L;
  return e;
}

// What a double shows of `want`: within `rel` where it is a normal
// double, infinite beyond the largest, within two of the smallest
// subnormal steps below the smallest normal double; never NaN or -0.
::testing::AssertionResult shows(double got, LD want, const char* name, LD rel = 1e-13L) {
  if (std::isnan(got)) return ::testing::AssertionFailure() << name << " is NaN";
  if (got == 0.0 && std::signbit(got)) return ::testing::AssertionFailure() << name << " is -0";
  const LD magnitude = std::fabs(want);
  bool ok = false;
  if (magnitude > DBL_MAX)
    ok = std::isinf(got) && (got > 0) == (want > 0);
  else if (magnitude < DBL_MIN)
    ok = std::fabs(static_cast<LD>(got) - want) <= 2 * static_cast<LD>(DBL_TRUE_MIN);
  else
    ok = std::fabs(static_cast<LD>(got) - want) <= rel * magnitude;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " is " << got << ", not " << static_cast<double>(want)
                                       << " (" << static_cast<double>(std::log10(magnitude))
                                       << " in log10)";
}

TEST(LineExtremes, FiniteAndRightOrBeyondADouble) {
  const Case cases[] = {
      {"an ordinary line", 20, 1e16, 1, 2.725, 7.2e-8, 3, 115.27e9},
      {"N 1e16, a width of 1e270 km/s", 20, 1e16, 1e270, 2.725, 7.2e-8, 3, 115.27e9},
      {"N 1e300, a width of 1e-300 km/s", 20, 1e300, 1e-300, 2.725, 7.2e-8, 3, 115.27e9},
      {"N 1e300, a width of 1e-10 km/s: tau0 beyond a double", 20, 1e300, 1e-10, 2.725, 7.2e-8, 3, 115.27e9},
      {"Tex 1e308, N 0, a width of 1e300", 1e308, 0, 1e300, 2.725, 7.2e-8, 3, 115.27e9},
      {"Tex 1e308, N 1e16, a width of 1e300", 1e308, 1e16, 1e300, 2.725, 7.2e-8, 3, 115.27e9},
      {"Tex 1e308, N 1e16", 1e308, 1e16, 1, 2.725, 7.2e-8, 3, 115.27e9},
      {"Tex 1e-306: all in the ground level, absorption", 1e-306, 1e16, 1, 2.725, 7.2e-8, 3, 115.27e9},
      {"an upper weight of 1e308", 20, 1e16, 1, 2.725, 7.2e-8, 1e308, 115.27e9},
      {"weights of 1e308 on both levels", 20, 1e16, 1, 2.725, 7.2e-8, 1e308, 115.27e9, -1, 0, 1e308},
      {"A = 1e280", 20, 1e16, 1, 2.725, 1e280, 3, 115.27e9},
      {"A = 1e-45 and a width of 1e270: products below the smallest double on the way",
       20, 1e300, 1e270, 2.725, 1e-45, 3, 115.27e9},
      {"N = 1e-300", 20, 1e-300, 1, 0, 7.2e-8, 3, 115.27e9},
      {"a background of 1e308 K", 20, 1e16, 1, 1e308, 7.2e-8, 3, 115.27e9},
      {"a frequency of 1e100 Hz", 1e90, 1e16, 1, 2.725, 7.2e-8, 3, 1e100},
      {"a frequency of 1 Hz", 20, 1e16, 1, 2.725, 7.2e-8, 3, 1.0},
      {"levels 1e5 K up, cold", 10, 1e300, 1, 0, 7.2e-8, 3, 115.27e9, 1e5 + 5.5, 1e5},
  };
  for (const Case& x : cases) {
    SCOPED_TRACE(x.what);
    const double t_nu = x.freq_hz * (6.62607015e-27 / 1.380649e-16);
    const double eu = x.eu_k >= 0 ? x.eu_k : x.el_k + t_nu;
    molfile::Model m;
    m.kind = molfile::FileKind::data;
    m.levels = {{x.el_k, x.lower_weight}, {eu, x.gu}};
    // A line of the file's levels: its energies are the levels', whatever
    // h nu / k is (a catalogue line, without level numbers, has
    // E_u - E_l = h nu / k).
    molfile::ModelLine line;
    line.upper = 2;
    line.lower = 1;
    line.freq_hz = x.freq_hz;
    line.el_k = x.el_k;
    line.eu_k = eu;
    line.gu = x.gu;
    line.a = x.a;
    m.lines.push_back(line);
    const lte::PartitionValue q = lte::Partition(m).at(x.tex);
    const lte::LineResult r = lte::line_at(line, q, x.tex, x.column, {x.width_kms, x.tbg});
    const Expected e = reference(x, eu, x.el_k);
    EXPECT_TRUE(shows(r.pop_u, e.pop_u, "pop_u"));
    EXPECT_TRUE(shows(r.tau, e.tau, "tau"));
    if (e.tau > 0) {
      EXPECT_TRUE(std::isfinite(r.ln_tau));
      EXPECT_NEAR(r.ln_tau, static_cast<double>(std::log(e.tau)), 1e-13 * (1 + std::fabs(r.ln_tau)));
    }
    EXPECT_TRUE(shows(r.tr_k, e.tr, "T_R"));
    EXPECT_TRUE(shows(r.w_kkms, e.w, "W", 1e-12L));
    EXPECT_TRUE(shows(r.flux_cgs, e.flux, "flux", 1e-12L));
  }
}

// The product of three doubles, right wherever the true product is a
// double, whatever the partial products.
TEST(LineExtremes, ProductOfThree) {
  const struct {
    double a, b, c;
  } cases[] = {{1e300, 1e300, 1e-300}, {1e-300, 1e-300, 1e300}, {-1e200, 1e200, 1e-250},
               {1e-320, 1e10, 1e10},   {3.0, 5.0, 7.0},          {1e300, 1e300, 1e300},
               {1e-300, 1e-300, 1e-300}, {0.0, 1e300, 1e300},   {-2.0, 0.0, 1.0}};
  for (const auto& x : cases) {
    const LD want = static_cast<LD>(x.a) * x.b * x.c;
    EXPECT_TRUE(shows(lte::product(x.a, x.b, x.c), want, "product", 1e-15L))
        << x.a << " " << x.b << " " << x.c;
  }
}

}  // namespace
