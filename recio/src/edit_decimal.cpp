// Quick, exact rounding of a double to the digits of an F or E field.
//
// A value v scaled by a power of ten that a double holds exactly (10^0 ..
// 10^22) is v * 10^r = p + err, p the rounded product and err its error,
// which an error-free product gives exactly.  From p and err the nearest
// integer, and whether the scaled value is an exact tie, are read off
// exactly (round_exact).  That settles every F field of up to 22 digits
// whose scaled value stays below 2^52, and every E field whose value needs
// a scale of 10^0 .. 10^21.
//
// Other scales take one more product with 10^(22q) held as the unevaluated
// sum of two doubles.  The result is then within 2^-50 of the true scaled
// value (below 2^50), so its rounding is certain unless it lies within
// `tie_margin` of a half; those rare values, exact ties among them, are
// left to std::to_chars.
#include "recio/edit_decimal.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

#include "recio/decimal.hpp"

namespace recio::fmt {
namespace {

constexpr double two_to_50 = 1125899906842624.0;
constexpr double two_to_52 = 4503599627370496.0;
constexpr double tie_margin = 0x1p-32;

// A double cut into two halves of at most 26 significant bits each, so that
// the product of two halves is exact (Veltkamp's split).
struct Split {
  double hi;
  double lo;
};

constexpr Split split(double a) noexcept {
  constexpr double splitter = 134217729.0;  // 2^27 + 1
  const double c = splitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// The error of `product` = a * b rounded: a * b - product exactly, when no
// step overflows or underflows.  Dekker's product, or one fused
// multiply-add where the machine has it.  Relies on every operation being
// rounded as written (no contraction into fused multiply-adds).
inline double product_error(double a, double b, Split b_halves, double product) noexcept {
#if defined(__FMA__)
  static_cast<void>(b_halves);
  return std::fma(a, b, -product);
#else
  static_cast<void>(b);
  const Split x = split(a);
  return x.lo * b_halves.lo -
         (((product - x.hi * b_halves.hi) - x.lo * b_halves.hi) - x.hi * b_halves.lo);
#endif
}

constexpr std::array<Split, std::size(exact_pow10)> exact_pow10_halves = [] {
  std::array<Split, std::size(exact_pow10)> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = split(exact_pow10[i]);
  return t;
}();

// 10^(22q) for q = least_q .. least_q + 25 as hi + lo: hi the power rounded
// to a double, lo the remainder rounded to a double (worked out with exact
// rational arithmetic), so that hi + lo is within 2^-105 of the power.
struct DoubleDouble {
  double hi;
  double lo;
};

constexpr int least_q = -13;
constexpr std::array<DoubleDouble, 26> pow10_22q = {{
    {0x1.e74404f3daadbp-951, -0x1.baca5e56c543ap-1005},  // 1e-286
    {0x1.01f4d0ff10390p-877, -0x1.c60c66672d0d9p-934},   // 1e-264
    {0x1.111f32f2f4bc0p-804, 0x1.2d6d8406c9524p-859},    // 1e-242
    {0x1.212dd4de70913p-731, 0x1.3cffc34b2177cp-788},    // 1e-220
    {0x1.322e220a5b17ep-658, 0x1.e2ba8dee8a96ap-712},    // 1e-198
    {0x1.442e4fb671960p-585, 0x1.7dc56d0072d28p-643},    // 1e-176
    {0x1.573d68f903ea2p-512, 0x1.4f066ea92f3f3p-567},    // 1e-154
    {0x1.6b6b5b5155ff0p-439, 0x1.701b033324265p-495},    // 1e-132
    {0x1.80c903f7379f2p-366, -0x1.630dd09ebce84p-420},   // 1e-110
    {0x1.97683df2f268dp-293, 0x1.e52795a0501d7p-347},    // 1e-88
    {0x1.af5bf109550f2p-220, 0x1.775b0ed81dcc7p-275},    // 1e-66
    {0x1.c8b8218854567p-147, 0x1.82c65c4d3edbcp-201},    // 1e-44
    {0x1.e392010175ee6p-74, -0x1.a7566d9cba769p-128},    // 1e-22
    {0x1.0000000000000p+0, 0x0.0p+0},                    // 1e0
    {0x1.0f0cf064dd592p+73, 0x0.0p+0},                   // 1e22
    {0x1.1efc659cf7d4cp+146, -0x1.c80dbeffee2f0p+92},    // 1e44
    {0x1.2fdbb0e39fb47p+219, 0x1.2b4bbac5f871ep+165},    // 1e66
    {0x1.41b8ebe2ef1c7p+292, 0x1.d6696361ae3dbp+237},    // 1e88
    {0x1.54a3047c694fep+365, -0x1.2142b4b90fa66p+310},   // 1e110
    {0x1.68a9c942f3ba3p+438, 0x1.dca6eaf916631p+381},    // 1e132
    {0x1.7dddf6b095ff1p+511, -0x1.fc5504aaf0053p+456},   // 1e154
    {0x1.945145230b378p+584, -0x1.b20a11c22bf0cp+527},   // 1e176
    {0x1.ac1677aad4ab1p+657, -0x1.0e758e1ddc273p+602},   // 1e198
    {0x1.c5416bb92e3e6p+730, 0x1.d172257324208p+672},    // 1e220
    {0x1.dfe729b9ff153p+803, -0x1.b89101da59888p+749},   // 1e242
    {0x1.fc1df6a7a61bbp+876, -0x1.94096e39963e3p+822},   // 1e264
}};
constexpr int most_q = least_q + static_cast<int>(pow10_22q.size()) - 1;

static_assert(pow10_22q[-least_q].hi == 1.0 && pow10_22q[-least_q + 1].hi == 1e22 &&
              pow10_22q[0].hi == 1e-286 && pow10_22q.back().hi == 1e264);

constexpr std::array<Split, 26> pow10_22q_halves = [] {
  std::array<Split, 26> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = split(pow10_22q[i].hi);
  return t;
}();

// The integer nearest to hi + lo, a tie to the even one, for 0 <= hi < 2^52
// and hi the rounded value of hi + lo.  Exact: hi - floor(hi) is exact, and
// since both it and 0.5 are multiples of ulp(hi) while |lo| <= ulp(hi) / 2,
// lo matters only when hi lies exactly on the half.
inline std::uint64_t round_exact(double hi, double lo) noexcept {
  auto n = static_cast<std::uint64_t>(hi);
  const double rest = hi - static_cast<double>(n);
  if (rest > 0.5 || (rest == 0.5 && (lo > 0 || (lo == 0 && (n & 1) != 0)))) ++n;
  return n;
}

// a * 10^scale rounded to the nearest integer (a tie to the even one), for
// 2^-896 <= a < 2^896 and a result below 2^50.  False when that is not
// certain.
bool round_scaled(double a, int scale, std::uint64_t& n) noexcept {
  const int q = scale >= 0 ? scale / 22 : -((21 - scale) / 22);  // floor(scale / 22)
  const auto r = static_cast<std::size_t>(scale - 22 * q);
  const double p = a * exact_pow10[r];
  const double p_err = product_error(a, exact_pow10[r], exact_pow10_halves[r], p);
  if (q == 0) {
    if (!(p < two_to_50)) return false;
    n = round_exact(p, p_err);
    return true;
  }
  if (q < least_q || q > most_q) return false;
  // (p + p_err) * (hi + lo), dropping only p_err * lo.
  const auto i = static_cast<std::size_t>(q - least_q);
  const DoubleDouble& b = pow10_22q[i];
  const double h = p * b.hi;
  if (!(h < two_to_50)) return false;
  const double h_err = product_error(p, b.hi, pow10_22q_halves[i], h) + (p * b.lo + p_err * b.hi);
  const auto whole = static_cast<std::uint64_t>(h);
  const double rest = (h - static_cast<double>(whole)) + h_err;
  if (rest > 0.5 + tie_margin) {
    n = whole + 1;
  } else if (rest < 0.5 - tie_margin) {
    n = whole;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool round_fixed(double magnitude, int digits, std::uint64_t& n) noexcept {
  if (digits < 0 || digits > max_quick_fixed_digits) return false;
  // Scaled by at most 10^22 < 2^74, a value below 2^-80 stays below 2^-6.
  if (magnitude < 0x1p-80) {
    n = 0;
    return true;
  }
  const auto d = static_cast<std::size_t>(digits);
  const double p = magnitude * exact_pow10[d];
  if (!(p < two_to_52)) return false;  // also infinities and NaN
  n = round_exact(p, product_error(magnitude, exact_pow10[d], exact_pow10_halves[d], p));
  return true;
}

bool round_exponent(double magnitude, int digits, std::uint64_t& n, int& exponent) noexcept {
  if (digits < 1 || digits > max_quick_exponent_digits) return false;
  if (magnitude == 0) {
    n = 0;
    exponent = 0;
    return true;
  }
  // magnitude lies in [2^e2, 2^(e2+1)); a sign bit, subnormals, infinities
  // and NaN all land outside the range taken.
  const int e2 = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
  if (e2 < -896 || e2 > 895) return false;
  // floor(e2 * log10(2)), with log10(2) * 2^32 rounded so that the estimate
  // never exceeds floor(log10(magnitude)), which it misses by at most 1.
  const std::int64_t log10_2 = e2 >= 0 ? 1292913986 : 1292913987;
  int x = static_cast<int>((static_cast<std::int64_t>(e2) * log10_2) >> 32);
  const std::uint64_t top = pow10_u64[digits];
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::uint64_t m = 0;
    if (!round_scaled(magnitude, digits - 1 - x, m)) return false;
    if (m < top) {
      n = m;
      exponent = x;
      return true;
    }
    if (m == top) {  // rounded up to the next power of ten
      n = top / 10;
      exponent = x + 1;
      return true;
    }
    ++x;  // the estimate was one too low
  }
  return false;
}

}  // namespace recio::fmt
