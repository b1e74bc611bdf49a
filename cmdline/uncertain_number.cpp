#include "cmdline/uncertain_number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cmdline/number_text.hpp"

namespace cmdline {

namespace {

const char* const superscript_digit[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

// The decimal exponent of |v| (v finite, not 0), safe against rounding
// in log10 near a power of ten.
int decade(double v) {
  v = std::fabs(v);
  int d = static_cast<int>(std::floor(std::log10(v)));
  if (v >= std::pow(10.0, d + 1)) ++d;
  if (v < std::pow(10.0, d)) --d;
  return d;
}

// v rounded at 10^q and written with max(0, -q) decimals.
void append_at(std::string& out, double v, int q) {
  if (q <= 0) {
    const std::size_t start = out.size();
    cmdline::append_fixed(out, v + 0.0, -q);
    // A value that rounds to zero is written without its sign.
    if (out[start] == '-' && out.find_first_not_of("0.", start + 1) == std::string::npos)
      out.erase(start, 1);
    return;
  }
  const double step = std::pow(10.0, q);
  cmdline::append_fixed(out, std::round(v / step) * step + 0.0, 0);
}

}  // namespace

std::string with_uncertainty(double value, double sigma) {
  std::string out;
  if (!std::isfinite(sigma) || sigma <= 0.0) {
    cmdline::append_significant(out, value + 0.0, 6);
    out += std::isfinite(sigma) && sigma == 0.0 ? " ± 0" : " ± ?";
    return out;
  }
  // The leading digits of sigma as it reads to two significant digits
  // (so that 0.3, held as 0.29999..., counts as 3.0).
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, sigma, std::chars_format::scientific, 1);
  double lead = 0.0;
  std::from_chars(buf, buf + 3, lead);
  int d = 0;
  std::from_chars(buf + 4 + (buf[4] == '+'), r.ptr, d);
  int q = d - (lead < 3.0 ? 1 : 0);
  // A value smaller than its uncertainty keeps its first digit: never
  // rounded to 0 at the uncertainty's place.
  if (std::isfinite(value) && value != 0.0) q = std::min(q, decade(value));
  append_at(out, value, q);
  out += " ± ";
  append_at(out, sigma, q);
  return out;
}

std::string power_of_ten(int exponent, Powers powers) {
  std::string out = "10";
  if (powers == Powers::markup) return out + "^{" + std::to_string(exponent) + "}";
  if (exponent < 0) out += "⁻";
  for (const char c : std::to_string(std::abs(exponent))) out += superscript_digit[c - '0'];
  return out;
}

std::string scaled_with_uncertainty(double value, double sigma, Powers powers) {
  if (!std::isfinite(value) || value == 0.0) return with_uncertainty(value, sigma);
  int e = decade(value);
  std::string scaled = with_uncertainty(value / std::pow(10.0, e), sigma / std::pow(10.0, e));
  // 9.99997e9 ± 2.5e8 reads as 10.00 at its precision: one power up.
  if (scaled.rfind("10", 0) == 0 || scaled.rfind("-10", 0) == 0) {
    ++e;
    scaled = with_uncertainty(value / std::pow(10.0, e), sigma / std::pow(10.0, e));
  }
  if (e == 0) return scaled;
  std::string out = "(";
  out += scaled;
  out += ") × ";
  out += power_of_ten(e, powers);
  return out;
}

std::string two_digits(double v) {
  if (!std::isfinite(v)) return "n/a";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 1);
  double rounded = 0.0;
  std::from_chars(buf, r.ptr, rounded);
  std::string out;
  cmdline::append_shortest(out, rounded + 0.0);
  return out;
}

}  // namespace cmdline
