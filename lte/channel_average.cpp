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

// A piece is at most this many times the narrowest feature of the lines
// present (finest_feature): the mean then holds to 1e-6 of the peak.  At
// or below `narrow_piece` times it, two points do as well (their error,
// 3 (h/sigma)^4 / 4320 of the peak, is then below 2e-7).
constexpr double piece_per_step = 0.35;
constexpr double narrow_piece = 0.05;

// The narrowest feature of 1 - exp(-sum tau) where `count` lines overlap,
// the narrowest of width `width_hz` and the strongest of peak
// exp(ln_tau0): the sides of a saturated pile, where its opacity passes
// 1, are steeper than a line by about sqrt(ln tau), and its opacity is at
// most count times the strongest line's.
double finest_feature(double width_hz, double ln_tau0, std::size_t count) {
  const double ln_total = ln_tau0 + std::log(static_cast<double>(count));
  return width_hz / std::max(1.0, std::sqrt(std::max(ln_total, 0.0)));
}

struct Sums {
  double emission = 0;
  double tau = 0;
  double brightness = 0;
};

// The shares in a channel's means of [a, a + piece], `share` of the
// channel, of 1 - exp(-sum tau), of sum tau and of the brightness, for the
// lines `active`: each adds its opacity at the nodes inside its window.
// Taken as shares, not as integrals over Hz, so that a brightness near
// the largest double (a background of 1e308 K) is not carried beyond it.
template <std::size_t points>
void integrate_with(const std::array<double, points>& node,
                    const std::array<double, points>& weight, const OpacityProfile& profile,
                    std::span<const OpacityLine> lines, const std::vector<std::size_t>& active,
                    double a, double piece, double share, const BrightnessScale& scale,
                    Sums& sums) {
  double emission = 0;
  double tau = 0;
  double brightness = 0;
  for (std::size_t q = 0; q < points; ++q) {
    const double nu = a + piece * node[q];
    double sum = 0;
    for (const std::size_t l : active) {
      const OpacityLine& line = lines[l];
      if (nu > line.lo_hz && nu < line.hi_hz) sum += opacity_at(profile, line, nu);
    }
    if (sum == 0.0) continue;
    const double e = -std::expm1(-sum);
    emission += weight[q] * e;
    tau += weight[q] * sum;
    if (scale) brightness += weight[q] * scale(nu) * e;
  }
  sums.emission += emission * share;
  sums.tau += tau * share;
  sums.brightness += brightness * share;
}

}  // namespace

std::size_t ChannelGrid::channel_at(double hz) const {
  if (count == 0) return 0;
  if (edges_hz.empty()) {
    const double at = std::floor((hz - first_edge_hz) / width_hz);
    std::size_t j = at >= static_cast<double>(count) ? count - 1
                    : at > 0.0                        ? static_cast<std::size_t>(at)
                                                      : 0;
    // The division may round across an edge.
    if (j > 0 && edge(j) > hz) --j;
    return j;
  }
  const auto above = std::upper_bound(edges_hz.begin(), edges_hz.end(), hz);
  const auto j = static_cast<std::size_t>(above - edges_hz.begin());
  return j == 0 ? 0 : std::min(j - 1, count - 1);
}

ChannelGrid varying_grid(std::vector<double> edges_hz, std::vector<double> centres_hz) {
  ChannelGrid g;
  g.count = centres_hz.size();
  g.first_edge_hz = edges_hz.front();
  g.width_hz = (edges_hz.back() - edges_hz.front()) / static_cast<double>(g.count);
  g.edges_hz = std::move(edges_hz);
  g.centres_hz = std::move(centres_hz);
  return g;
}

void channel_averages(const ChannelGrid& grid, const OpacityProfile& profile,
                      std::span<const OpacityLine> lines, ChannelAverages& out,
                      const BrightnessScale& scale) {
  const std::size_t n = grid.count;
  out.emission.assign(n, 0.0);
  out.tau.assign(n, 0.0);
  out.brightness.assign(scale ? n : 0, 0.0);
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

  // The lines whose window holds the piece's start, and those that begin
  // inside it.
  std::vector<std::size_t> active;
  std::size_t next = 0;  // the next line of `order` to become active
  std::size_t i = 0;
  while (i < n) {
    if (active.empty()) {
      if (next == order.size()) break;
      // Nothing to do up to the channel where the next line begins.
      const double lo = lines[order[next]].lo_hz;
      if (lo > grid.edge(i + 1)) i = std::max(i, grid.channel_at(lo));
    }
    const double a = grid.edge(i);
    const double b = grid.edge(i + 1);
    Sums sums;
    double x = a;
    while (x < b) {
      while (next < order.size() && lines[order[next]].lo_hz <= x) active.push_back(order[next++]);
      std::erase_if(active, [&](std::size_t l) { return lines[l].hi_hz <= x; });
      if (active.empty()) {
        if (next == order.size()) break;
        x = std::min(b, lines[order[next]].lo_hz);
        continue;
      }
      double width = std::numeric_limits<double>::infinity();
      double strongest = -std::numeric_limits<double>::infinity();
      for (const std::size_t l : active) {
        width = std::min(width, lines[l].width_hz);
        strongest = std::max(strongest, lines[l].ln_tau0);
      }
      double finest = finest_feature(width, strongest, active.size());
      double h = std::min(piece_per_step * finest, b - x);
      // Lines that begin inside the piece join it; one that makes the
      // feature finer narrows the piece (or ends it where that line
      // begins).
      while (next < order.size()) {
        const OpacityLine& l = lines[order[next]];
        if (!(l.lo_hz < x + h)) break;
        const double joined = finest_feature(std::min(width, l.width_hz),
                                             std::max(strongest, l.ln_tau0), active.size() + 1);
        if (piece_per_step * joined < h) {
          h = std::max(piece_per_step * joined, l.lo_hz - x);
          if (!(l.lo_hz < x + h)) break;
        }
        width = std::min(width, l.width_hz);
        strongest = std::max(strongest, l.ln_tau0);
        finest = joined;
        active.push_back(order[next++]);
      }
      // The last piece ends on the channel's edge; a step too small to
      // move x (no width) takes the rest of the channel.
      const double end = h >= b - x || !(x + h > x) ? b : x + h;
      h = end - x;
      const double share = h / (b - a);
      if (h <= finest * narrow_piece)
        integrate_with(node2, weight2, profile, lines, active, x, h, share, scale, sums);
      else
        integrate_with(node4, weight4, profile, lines, active, x, h, share, scale, sums);
      x = end;
    }
    out.emission[i] = sums.emission;
    out.tau[i] = sums.tau;
    if (scale) out.brightness[i] = sums.brightness;
    ++i;
  }
}

}  // namespace lte
