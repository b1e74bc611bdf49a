// Tick steps of 1, 2 or 5 x 10^k and their labels.
#include "plot/ticks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace plot {

namespace {

// The leading digit of a nice step (1, 2 or 5) and its power of ten.
void split_step(double step, double& mantissa, double& power) {
  power = std::pow(10.0, std::floor(std::log10(step)));
  mantissa = std::round(step / power);
  if (mantissa >= 10) {
    power *= 10;
    mantissa = 1;
  }
}

std::string fixed(double v, int decimals) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "?";
  return std::string(buf, end);
}

// "-" replaced by the minus sign.
std::string with_minus_sign(std::string s) {
  if (!s.empty() && s[0] == '-') s.replace(0, 1, "−");
  return s;
}

int decimals_for(double step) {
  return std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
}

}  // namespace

double nice_step(double raw) {
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // A little slack so that a raw step of exactly 2 x 10^k is not
    // taken up to 5 by rounding.
    if (m * power >= raw * (1 - 1e-12)) return m * power;
  }
  return 10 * power;
}

double next_nice_step(double step) {
  double mantissa = 0, power = 0;
  split_step(step, mantissa, power);
  if (mantissa < 1.5) return 2 * power;
  if (mantissa < 3.5) return 5 * power;
  return 10 * power;
}

Ticks ticks_at(Range range, double step) {
  Ticks t;
  t.step = step;
  // Multiples k * step: computed from k, not by adding, so that no error
  // accumulates; a value within a hair of the range's end still counts.
  double slack = 1e-9 * step;
  double first = std::ceil((range.lo - slack) / step);
  double last = std::floor((range.hi + slack) / step);
  // A step that does not fit the range (none, or far too small: a span
  // that underflows) gives no ticks rather than a runaway count.
  if (!(step > 0) || !std::isfinite(first) || !std::isfinite(last) || last - first > 1000) {
    return t;
  }
  for (double k = first; k <= last; ++k) {
    double v = k * step;
    t.values.push_back(k == 0 ? 0.0 : v);
  }

  double largest = std::max(std::fabs(range.lo), std::fabs(range.hi));
  for (double v : t.values) largest = std::max(largest, std::fabs(v));
  bool scientific = largest >= 1e6 || largest < 1e-3;
  if (!scientific) {
    int decimals = decimals_for(step);
    for (double v : t.values) t.labels.push_back(with_minus_sign(fixed(v, decimals)));
  } else {
    int exponent = static_cast<int>(std::floor(std::log10(largest)));
    double scale = std::pow(10.0, exponent);
    int decimals = decimals_for(step / scale);
    for (double v : t.values) {
      if (v == 0) {
        t.labels.push_back("0");
      } else {
        t.labels.push_back(with_minus_sign(fixed(v / scale, decimals)) + "×10^{" +
                           std::to_string(exponent) + "}");
      }
    }
  }

  double mantissa = 0, power = 0;
  split_step(step, mantissa, power);
  double minor_step = mantissa == 2 ? step / 4 : step / 5;
  double mfirst = std::ceil((range.lo - slack) / minor_step);
  double mlast = std::floor((range.hi + slack) / minor_step);
  // Only a modest number: a minor step that cannot be told from its
  // neighbours (a range far from zero) draws none.
  if (mlast - mfirst < 1000) {
    for (double k = mfirst; k <= mlast; ++k) {
      double v = k * minor_step;
      double nearest = std::round(v / step) * step;
      if (std::fabs(v - nearest) > minor_step / 2) t.minor.push_back(v);
    }
  }
  return t;
}

Ticks choose_ticks(Range range, double length, double min_spacing,
                   const std::function<bool(const Ticks&)>& labels_fit) {
  double span = range.span();
  double raw = span * min_spacing / std::max(length, 1.0);
  if (!(raw > 0) || !std::isfinite(raw)) return {};
  double step = nice_step(raw);
  Ticks t = ticks_at(range, step);
  // Wider steps until the labels fit, as long as that keeps two ticks.
  for (int tries = 0; tries < 40 && !labels_fit(t); ++tries) {
    Ticks wider = ticks_at(range, next_nice_step(step));
    if (wider.values.size() < 2) break;
    step = wider.step;
    t = std::move(wider);
  }
  return t;
}

}  // namespace plot
