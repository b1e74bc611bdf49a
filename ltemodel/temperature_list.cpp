/*
 * Splits a comma-separated list and appends the values of each item to `out`. add_item tells
 * single values from ranges; a range goes first to decimal_range, which counts in integers, and to
 * double_range only when `handled` comes back false. The first failure ends the work, and values
 * appended before it stay in `out`. The limit on the number of temperatures includes those `out`
 * held on entry.
 */
#include "ltemodel/temperature_list.hpp"

#include <cmath>
#include <cstdint>

#include "ltemodel/number_argument.hpp"

namespace ltemodel {

namespace {

// 10^0 .. 10^22, each exact in a double.
double exact_power_of_ten(int k) {
  // No product rounds up to 10^22, because 5^22 is still below 2^53.
  double p = 1.0;
  for (int i = 0; i < k; ++i) p *= 10.0;
  return p;
}

// The range start:end:step counted in whole units of 10^-scale, when all
// three are decimals that fit.  Returns false when they do not.
bool decimal_range(std::string_view start, std::string_view end, std::string_view step,
                   std::vector<double>& out, std::string& error, bool& handled) {
  // Returning true with `handled` false passes the range on to double_range; false is returned
  // only with `handled` true and `error` set.
  handled = false;
  long long m[3];
  int e[3];
  const std::string_view parts[3] = {start, end, step};
  int scale = 0;
  for (int i = 0; i < 3; ++i) {
    if (!parse_decimal(parts[i], m[i], e[i])) return true;
    // The scale is the largest number of decimals among the parts: 10:11:0.5 has scale 1 and
    // becomes 100, 110 and 5 units.
    if (-e[i] > scale) scale = -e[i];
  }
  if (scale > 22) return true;
  // Whole units: m * 10^(e + scale), which must stay below 2^53.
  constexpr long long limit = std::int64_t{1} << 53;
  long long units[3];
  for (int i = 0; i < 3; ++i) {
    long long v = m[i];
    for (int k = 0; k < e[i] + scale; ++k) {
      // Tested before the multiplication, so that `v` cannot overflow.
      if (v > limit / 10 || v < -limit / 10) return true;
      v *= 10;
    }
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
  // Integer division drops an unfinished step: 10:11:0.4 gives (110 - 100) / 4 + 1 = 3 values, the
  // last 10.8.
  const auto count = static_cast<std::uint64_t>((b - a) / c) + 1;
  // The subtraction is unsigned, so `out` must not hold more than max_temperatures on entry.
  if (count > max_temperatures - out.size()) {
    error = "too many temperatures (at most " + std::to_string(max_temperatures) + ")";
    return false;
  }
  // Numerator and divisor are both exact doubles, so the division is the only rounding: 105 / 10
  // gives 10.5.
  const double unit = exact_power_of_ten(scale);
  for (std::uint64_t k = 0; k < count; ++k)
    out.push_back(static_cast<double>(a + static_cast<long long>(k) * c) / unit);
  return true;
}

bool double_range(double a, double b, double c, std::vector<double>& out, std::string& error) {
  // Written as a negation so that a NaN step is refused too.
  if (!(c > 0.0)) {
    error = "the step of a range must be above 0";
    return false;
  }
  if (b < a) {
    error = "a range must not end below its start";
    return false;
  }
  // The 1e-9 makes up for a quotient that rounding left just below a whole number.
  const double steps = std::floor((b - a) / c + 1e-9);
  // Strictly less, because the loop appends steps + 1 values.
  if (!(steps < static_cast<double>(max_temperatures - out.size()))) {
    error = "too many temperatures (at most " + std::to_string(max_temperatures) + ")";
    return false;
  }
  const auto n = static_cast<std::size_t>(steps);
  for (std::size_t k = 0; k <= n; ++k) {
    // Multiplied out from the start each time, so that rounding errors do not add up along the
    // range.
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
      error = about(item, " is not a temperature");
      return false;
    }
    if (out.size() >= max_temperatures) {
      error = "too many temperatures (at most " + std::to_string(max_temperatures) + ")";
      return false;
    }
    out.push_back(t);
    return true;
  }
  const std::size_t second = item.find(':', first + 1);
  // Exactly two colons make a range.
  if (second == std::string_view::npos || item.find(':', second + 1) != std::string_view::npos) {
    error = about(item, " is not a range START:END:STEP");
    return false;
  }
  const std::string_view parts[3] = {item.substr(0, first),
                                     item.substr(first + 1, second - first - 1),
                                     item.substr(second + 1)};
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

bool add_temperatures(std::string_view list, std::vector<double>& out, std::string& error) {
  const std::size_t before = out.size();
  for (;;) {
    const std::size_t comma = list.find(',');
    if (!add_item(list.substr(0, comma), out, error)) return false;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  for (std::size_t i = before; i < out.size(); ++i) {
    // Checked once ranges are expanded, and only for the values added here: 0:10:5 is refused
    // because of its first value.
    if (!(out[i] > 0.0)) {
      error = "temperatures must be above 0 K";
      return false;
    }
  }
  return true;
}

}  // namespace ltemodel
