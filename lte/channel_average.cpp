#include "lte/channel_average.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lte {

namespace {

// Gauss-Legendre nodes and weights on [0, 1]: four points (exact for
// polynomials of degree 7), and two (degree 3) for pieces far narrower
// than any feature, as the channels are when a line spans many of them.
constexpr std::array<double, 4> node4 = {0.06943184420297371, 0.33000947820757187,
                                         0.6699905217924281, 0.9305681557970262};
constexpr std::array<double, 4> weight4 = {0.17392742256872692, 0.3260725774312731,
                                           0.3260725774312731, 0.17392742256872692};
constexpr std::array<double, 2> node2 = {0.21132486540518713, 0.7886751345948129};
constexpr std::array<double, 2> weight2 = {0.5, 0.5};

// A piece is at most this many times the narrowest feature (step_hz) of
// the lines present: the mean then holds to 1e-6 of the peak.  At or
// below `narrow_piece` times it, two points do as well (their error,
// 3 (h/sigma)^4 / 4320 of the peak, is then below 2e-7).
constexpr double piece_per_step = 0.5;
constexpr double narrow_piece = 0.05;

struct Sums {
  double emission = 0;
  double tau = 0;
};

// Integrals over [a, b] of 1 - exp(-sum tau) and of sum tau, for the
// lines `active` (all present over the whole of [a, b]).
template <std::size_t points>
void integrate_with(const std::array<double, points>& node,
                    const std::array<double, points>& weight, const OpacityProfile& profile,
                    std::span<const OpacityLine> lines, const std::vector<std::size_t>& active,
                    double a, double piece, std::size_t count, Sums& sums) {
  double emission = 0;
  double tau = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double start = a + piece * static_cast<double>(k);
    for (std::size_t q = 0; q < points; ++q) {
      const double nu = start + piece * node[q];
      double sum = 0;
      for (const std::size_t l : active) sum += opacity_at(profile, lines[l], nu);
      emission += weight[q] * -std::expm1(-sum);
      tau += weight[q] * sum;
    }
  }
  sums.emission += emission * piece;
  sums.tau += tau * piece;
}

void integrate(const OpacityProfile& profile, std::span<const OpacityLine> lines,
               const std::vector<std::size_t>& active, double finest_hz, double a, double b,
               Sums& sums) {
  const double length = b - a;
  if (length <= finest_hz * narrow_piece) {
    integrate_with(node2, weight2, profile, lines, active, a, length, 1, sums);
    return;
  }
  const double pieces = std::ceil(length / (finest_hz * piece_per_step));
  const std::size_t count = pieces < 1.0 ? 1 : static_cast<std::size_t>(pieces);
  integrate_with(node4, weight4, profile, lines, active, a, length / static_cast<double>(count),
                 count, sums);
}

}  // namespace

void channel_averages(const ChannelGrid& grid, const OpacityProfile& profile,
                      std::span<const OpacityLine> lines, ChannelAverages& out) {
  const std::size_t n = grid.count;
  out.emission.assign(n, 0.0);
  out.tau.assign(n, 0.0);
  if (n == 0) return;
  const double band_lo = grid.edge(0);
  const double band_hi = grid.edge(n);

  // The lines that reach into the band, by the low edge of their window.
  std::vector<std::size_t> order;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const OpacityLine& line = lines[l];
    if (line.lo_hz < line.hi_hz && line.lo_hz < band_hi && line.hi_hz > band_lo)
      order.push_back(l);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return lines[x].lo_hz < lines[y].lo_hz;
  });

  std::vector<std::size_t> active;
  std::size_t next = 0;  // the next line of `order` to become active
  std::size_t i = 0;
  while (i < n) {
    if (active.empty()) {
      if (next == order.size()) break;
      // Nothing to do up to the channel where the next line begins.
      const double lo = lines[order[next]].lo_hz;
      if (lo > grid.edge(i + 1)) {
        const double at = std::floor((lo - grid.first_edge_hz) / grid.width_hz);
        std::size_t j = at >= static_cast<double>(n) ? n - 1 : static_cast<std::size_t>(at);
        if (j > i && grid.edge(j) > lo) --j;
        i = std::max(i, j);
      }
    }
    const double a = grid.edge(i);
    const double b = grid.edge(i + 1);
    Sums sums;
    double at = a;
    while (at < b) {
      while (next < order.size() && lines[order[next]].lo_hz <= at) active.push_back(order[next++]);
      std::erase_if(active, [&](std::size_t l) { return lines[l].hi_hz <= at; });
      double until = b;
      if (next < order.size()) until = std::min(until, lines[order[next]].lo_hz);
      double finest = std::numeric_limits<double>::infinity();
      for (const std::size_t l : active) {
        until = std::min(until, lines[l].hi_hz);
        finest = std::min(finest, lines[l].step_hz);
      }
      if (!active.empty()) integrate(profile, lines, active, finest, at, until, sums);
      at = until;
    }
    out.emission[i] = sums.emission / (b - a);
    out.tau[i] = sums.tau / (b - a);
    ++i;
  }
}

}  // namespace lte
