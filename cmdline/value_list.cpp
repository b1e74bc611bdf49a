/*
 * Turns a comma-separated list of numbers and ranges into doubles appended to the caller's vector.
 * The list is cut at its commas, and each piece is told apart as a number or a range by its
 * colons. A range with a factor is stepped by multiplication; any other is first tried in whole
 * decimal units, and goes to plain double arithmetic only when that way does not take it. The
 * helpers append straight to the shared output and hold the limit against its present size, so
 * values the caller already had there count too. On failure, values appended so far stay in it.
 */
#include "cmdline/value_list.hpp"

#include <cmath>
#include <cstdint>

#include "cmdline/number.hpp"

namespace cmdline {

namespace {

// 10^0 .. 10^22, each exact in a double.
double exact_power_of_ten(int k) {
  double p = 1.0;
  for (int i = 0; i < k; ++i) p *= 10.0;
  return p;
}

// The range start:end:step counted in whole units of 10^-scale, when all
// three are decimals that fit.  Returns false when they do not.
bool decimal_range(std::string_view start, std::string_view end, std::string_view step,
                   std::vector<double>& out, std::string& error, bool& handled) {
  // True with `handled` still false means that nothing was appended and the caller must take the
  // other way. False is kept for a range that is wrong in itself or too long, with `error` set.
  handled = false;
  long long m[3];
  int e[3];
  const std::string_view parts[3] = {start, end, step};
  int scale = 0;
  for (int i = 0; i < 3; ++i) {
    if (!parse_decimal(parts[i], m[i], e[i])) return true;
    // The finest decimal place of the three sets the common unit: exponents -1, 0 and -2 give a
    // scale of 2, so all are counted in hundredths.
    if (-e[i] > scale) scale = -e[i];
  }
  if (scale > 22) return true;
  // Whole units: m * 10^(e + scale), which must stay below 2^53.
  constexpr long long limit = std::int64_t{1} << 53;
  long long units[3];
  for (int i = 0; i < 3; ++i) {
    long long v = m[i];
    for (int k = 0; k < e[i] + scale; ++k) {
      // Tested before the multiplication, so that v * 10 can neither overflow nor pass 2^53.
      if (v > limit / 10 || v < -limit / 10) return true;
      v *= 10;
    }
    // Catches a number that was too large as written and needed no multiplication.
    if (v >= limit || v <= -limit) return true;
    units[i] = v;
  }
  handled = true;
  const long long a = units[0];
  const long long b = units[1];
  const long long c = units[2];
  if (c <= 0) {
    error = "the step of a range must be above 0";
    return false;
  }
  if (b < a) {
    error = "a range must not end below its start";
    return false;
  }
  // Whole division drops a partial last step: 0:10:4 gives 10 / 4 + 1 = 3 values, 0, 4 and 8.
  const auto count = static_cast<std::uint64_t>((b - a) / c) + 1;
  if (count > max_list_values - out.size()) {
    error = "too many values (at most " + std::to_string(max_list_values) + ")";
    return false;
  }
  const double unit = exact_power_of_ten(scale);
  // Each value comes from its own whole number and a single division, so no rounding error builds
  // up along the range.
  for (std::uint64_t k = 0; k < count; ++k)
    out.push_back(static_cast<double>(a + static_cast<long long>(k) * c) / unit);
  return true;
}

// START:END:xFACTOR: START times FACTOR per step while not past END; an
// end within 1e-9 (relative) of a step is reached, and taken as written.
bool factor_range(double a, double b, double f, std::vector<double>& out, std::string& error) {
  // Written as a negation so that a NaN is refused as well.
  if (!(f > 1.0)) {
    error = "the factor of a range must be above 1";
    return false;
  }
  if (!(a > 0.0)) {
    error = "a range with a factor must start above 0";
    return false;
  }
  if (b < a) {
    error = "a range must not end below its start";
    return false;
  }
  // 1e12:1e18:x10 gives 6 steps and so 7 values. The 1e-9 keeps a quotient that rounding left just
  // below 6 from being cut to 5.
  const double steps = std::floor(std::log(b / a) / std::log(f) + 1e-9);
  // The loop appends steps + 1 values, hence the strict comparison. A NaN or infinite count also
  // ends here, before the cast to an integer, which would be undefined for it.
  if (!(steps < static_cast<double>(max_list_values - out.size()))) {
    error = "too many values (at most " + std::to_string(max_list_values) + ")";
    return false;
  }
  const auto n = static_cast<std::size_t>(steps);
  double v = a;
  for (std::size_t k = 0; k <= n; ++k) {
    if (k > 0) v = a * std::pow(f, static_cast<double>(k));
    if (k == n && std::fabs(v - b) <= 1e-9 * b) v = b;
    out.push_back(v);
  }
  return true;
}

// Takes the ranges that decimal_range leaves alone. The 1e-9 of a step lets an end missed by
// rounding be reached, and the last value is then set to the end itself; 0:1:0.3 stops at 0.9, too
// far from 1 to be moved.
bool double_range(double a, double b, double c, std::vector<double>& out, std::string& error) {
  if (!(c > 0.0)) {
    error = "the step of a range must be above 0";
    return false;
  }
  if (b < a) {
    error = "a range must not end below its start";
    return false;
  }
  const double steps = std::floor((b - a) / c + 1e-9);
  if (!(steps < static_cast<double>(max_list_values - out.size()))) {
    error = "too many values (at most " + std::to_string(max_list_values) + ")";
    return false;
  }
  const auto n = static_cast<std::size_t>(steps);
  for (std::size_t k = 0; k <= n; ++k) {
    double t = a + static_cast<double>(k) * c;
    if (k == n && std::fabs(t - b) <= 1e-9 * c) t = b;
    out.push_back(t);
  }
  return true;
}

// `text` in double quotes, then `what`.
std::string about(std::string_view text, const char* what) {
  std::string s(1, '"');
  s.append(text);
  s += '"';
  s += what;
  return s;
}

bool add_item(std::string_view item, std::vector<double>& out, std::string& error) {
  const std::size_t first = item.find(':');
  if (first == std::string_view::npos) {
    double t = 0.0;
    if (!parse_number(item, t)) {
      error = about(item, " is not a number");
      return false;
    }
    if (out.size() >= max_list_values) {
      error = "too many values (at most " + std::to_string(max_list_values) + ")";
      return false;
    }
    out.push_back(t);
    return true;
  }
  const std::size_t second = item.find(':', first + 1);
  // Exactly two colons make a range: "1:2" and "1:2:3:4" are both refused.
  if (second == std::string_view::npos || item.find(':', second + 1) != std::string_view::npos) {
    error = about(item, " is not a range START:END:STEP");
    return false;
  }
  const std::string_view parts[3] = {item.substr(0, first),
                                     item.substr(first + 1, second - first - 1),
                                     item.substr(second + 1)};
  // The test for empty comes first because front() on an empty view is undefined.
  if (!parts[2].empty() && (parts[2].front() == 'x' || parts[2].front() == 'X')) {
    double a = 0.0, b = 0.0, f = 0.0;
    if (!parse_number(parts[0], a) || !parse_number(parts[1], b) ||
        !parse_number(parts[2].substr(1), f)) {
      error = about(item, " is not a range START:END:xFACTOR");
      return false;
    }
    return factor_range(a, b, f, out, error);
  }
  // All three parts are parsed here before decimal_range sees them, since it reports unreadable
  // text only as not handled.
  double v[3];
  for (int i = 0; i < 3; ++i) {
    if (!parse_number(parts[i], v[i])) {
      error = about(item, " is not a range START:END:STEP");
      return false;
    }
  }
  bool handled = false;
  if (!decimal_range(parts[0], parts[1], parts[2], out, error, handled)) return false;
  return handled || double_range(v[0], v[1], v[2], out, error);
}

}  // namespace

bool add_values(std::string_view list, std::vector<double>& out, std::string& error,
                bool positive) {
  // The sign check below covers just the values this call adds, not those the caller already had.
  const std::size_t before = out.size();
  for (;;) {
    const std::size_t comma = list.find(',');
    if (!add_item(list.substr(0, comma), out, error)) return false;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  for (std::size_t i = before; i < out.size(); ++i) {
    // Negated comparisons, so that a NaN fails them too.
    if (positive ? !(out[i] > 0.0) : !(out[i] >= 0.0)) {
      error = positive ? "every value must be above 0" : "every value must be 0 or above";
      return false;
    }
  }
  return true;
}

}  // namespace cmdline
