#include "lte/window_integral.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "lte/line.hpp"
#include "lte/opacity_profile.hpp"
#include "lte/radiation.hpp"
#include "physics/constants.hpp"

namespace lte {

namespace {

constexpr double c_kms = phys::si::light_speed_kms;

// Gauss-Legendre, ten nodes on [-1, 1] (symmetric: the positive half).
constexpr std::array<double, 5> gl_x = {0.1488743389816312, 0.4333953941292472,
                                        0.6794095682990244, 0.8650633666889845,
                                        0.9739065285171717};
constexpr std::array<double, 5> gl_w = {0.2955242247147529, 0.2692667193099963,
                                        0.2190863625159820, 0.1494513491505806,
                                        0.0666713443086881};

// Pieces per FWHM of the narrowest line of a stretch.
constexpr double pieces_per_fwhm = 6.0;

struct Stretch {
  double lo = 0, hi = 0;
  double fwhm_hz = 0;  // the narrowest line's
};

}  // namespace

double profile_share(double centre_hz, double fwhm_hz, double lo_hz, double hi_hz) {
  // (nu - centre) 2 sqrt(ln 2) / fwhm is the erf's argument.
  const double k = 2.0 * std::sqrt(std::numbers::ln2) / fwhm_hz;
  const double a = (lo_hz - centre_hz) * k;
  const double b = (hi_hz - centre_hz) * k;
  // Taken from the side where erf does not lose its digits.
  if (a >= 0.0) return 0.5 * (std::erfc(a) - std::erfc(b));
  if (b <= 0.0) return 0.5 * (std::erfc(-b) - std::erfc(-a));
  return 1.0 - 0.5 * (std::erfc(-a) + std::erfc(b));
}

WindowIntegral window_integral(const molfile::Model& model, std::span<const std::size_t> lines,
                               const PartitionValue& q, double tex, double column,
                               double width_kms, double background_k, const Window& window) {
  const OpacityProfile profile{VelocityConvention::radio, 0.0, width_kms};
  std::vector<OpacityLine> opacity;
  std::vector<Stretch> stretches;
  opacity.reserve(lines.size());
  for (const std::size_t i : lines) {
    const molfile::ModelLine& l = model.lines[i];
    const double fwhm_hz = width_kms * l.freq_hz / c_kms;
    const double lo = std::max(window.lo_hz, l.freq_hz - window_reach_fwhm * fwhm_hz);
    const double hi = std::min(window.hi_hz, l.freq_hz + window_reach_fwhm * fwhm_hz);
    if (!(lo < hi)) continue;
    opacity.push_back(opacity_line(profile, l.freq_hz, ln_peak_tau(l, column, tex, q, width_kms)));
    stretches.push_back({lo, hi, fwhm_hz});
  }
  // Overlapping stretches merged, each keeping its narrowest width.
  std::sort(stretches.begin(), stretches.end(),
            [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
  std::vector<Stretch> merged;
  for (const Stretch& s : stretches) {
    if (!merged.empty() && s.lo <= merged.back().hi) {
      merged.back().hi = std::max(merged.back().hi, s.hi);
      merged.back().fwhm_hz = std::min(merged.back().fwhm_hz, s.fwhm_hz);
    } else {
      merged.push_back(s);
    }
  }

  double w = 0.0, dw = 0.0;
  const auto add_node = [&](double nu, double weight) {
    double tau = 0.0;
    for (const OpacityLine& l : opacity) tau += opacity_at(profile, l, nu);
    const double scale =
        radiation_temperature(nu, tex) - radiation_temperature(nu, background_k);
    w += weight * scale * -std::expm1(-tau);
    // tau exp(-tau): nothing once the line is saturated far beyond 1.
    if (tau < 800.0) dw += weight * scale * tau * std::exp(-tau);
  };
  for (const Stretch& s : merged) {
    const double span = s.hi - s.lo;
    const double count = std::max(1.0, std::ceil(span / s.fwhm_hz * pieces_per_fwhm));
    const auto pieces = static_cast<std::size_t>(count);
    const double h = span / count;
    for (std::size_t k = 0; k < pieces; ++k) {
      // Each piece's edges formed the same way from both sides, so that
      // the pieces tile the stretch to the last bit: at 24 GHz a hertz
      // has only a few digits left, and a piece's width from a + h would
      // be off by parts in 10^10, all the same way.
      const double a = s.lo + h * static_cast<double>(k);
      const double b = k + 1 == pieces ? s.hi : s.lo + h * static_cast<double>(k + 1);
      const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
      for (std::size_t j = 0; j < gl_x.size(); ++j) {
        add_node(mid - half * gl_x[j], half * gl_w[j]);
        add_node(mid + half * gl_x[j], half * gl_w[j]);
      }
    }
  }
  const double per_hz = c_kms / window.reference_hz;
  return {w * per_hz + 0.0, dw * per_hz + 0.0};
}

}  // namespace lte
