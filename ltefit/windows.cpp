/*
 * Reads channel windows from text and turns them into a list of channel indices. parse_window
 * keeps the numbers in the unit they were typed in, with a flag for velocity, because converting a
 * velocity needs a rest frequency and a convention. window_hz makes that conversion, and
 * window_channels applies it to each window before testing the channel centres in Hz.
 */
#include "ltefit/windows.hpp"

#include <algorithm>
#include <cmath>

#include "cmdline/number.hpp"

namespace ltefit {

bool parse_window(std::string_view text, Window& out, std::string& error) {
  // Clears what an earlier parse left; the tests below rely on `velocity` starting out false.
  out = Window{};
  out.text = std::string(text);
  std::string_view body = text;
  for (const std::string_view unit : {"km/s", "kms"}) {
    // The body must be longer than the unit, so some text is left once it is cut off: "-5:5km/s"
    // becomes "-5:5" with the velocity flag set.
    if (body.size() > unit.size() && body.substr(body.size() - unit.size()) == unit) {
      out.velocity = true;
      body.remove_suffix(unit.size());
      break;
    }
  }
  if (!out.velocity && body.size() > 3 && body.substr(body.size() - 3) == "GHz")
    body.remove_suffix(3);
  const std::size_t colon = body.find(':');
  if (colon == std::string_view::npos ||
      !cmdline::parse_number(std::string(body.substr(0, colon)), out.lo) ||
      !cmdline::parse_number(std::string(body.substr(colon + 1)), out.hi)) {
    error = "a window is FMIN:FMAX in GHz or V1:V2km/s, not \"" + std::string(text) + "\"";
    return false;
  }
  // Written as a negation so that NaN is refused too, along with equal or reversed ends.
  if (!(out.lo < out.hi)) {
    error = "a window's first value must lie below its second (\"" + std::string(text) + "\")";
    return false;
  }
  if (!out.velocity && out.lo < 0) {
    error = "a window's frequencies must not be negative (\"" + std::string(text) + "\")";
    return false;
  }
  return true;
}

void window_hz(const Window& w, lte::VelocityConvention convention, double rest_hz, double& lo_hz,
               double& hi_hz) {
  if (!w.velocity) {
    lo_hz = w.lo * 1e9;
    hi_hz = w.hi * 1e9;
    return;
  }
  const double a = lte::shifted_frequency(convention, w.lo, rest_hz);
  const double b = lte::shifted_frequency(convention, w.hi, rest_hz);
  // Frequency falls as velocity rises: in the radio convention at a rest of 100 GHz, 0 km/s is 100
  // GHz and 300 km/s about 99.9. The ends therefore swap and are put back in order.
  lo_hz = std::min(a, b);
  hi_hz = std::max(a, b);
}

std::vector<std::size_t> window_channels(const lte::ChannelGrid& grid,
                                         const std::vector<double>& tb_k,
                                         const std::vector<Window>& windows,
                                         lte::VelocityConvention convention, double rest_hz) {
  std::vector<std::pair<double, double>> ranges;
  for (const Window& w : windows) {
    double lo = 0, hi = 0;
    window_hz(w, convention, rest_hz, lo, hi);
    ranges.emplace_back(lo, hi);
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < grid.count; ++i) {
    // tb_k must hold a value for each channel of the grid; channels without a finite one are left
    // out even inside a window.
    if (!std::isfinite(tb_k[i])) continue;
    const double f = grid.centre(i);
    // No windows means that each finite channel is taken. Otherwise one match is enough, ends
    // included, and a channel in two overlapping windows is still listed once, in rising order.
    bool in = ranges.empty();
    for (const auto& [lo, hi] : ranges) in = in || (f >= lo && f <= hi);
    if (in) out.push_back(i);
  }
  return out;
}

}  // namespace ltefit
