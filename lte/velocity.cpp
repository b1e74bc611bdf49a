/*
 * Converts between frequency and line-of-sight velocity by switching on the convention.
 * velocity_kms and shifted_frequency undo each other within the range possible_velocity accepts,
 * while hz_per_kms asks possible_velocity first and builds its relativistic slope on
 * shifted_frequency. No state is kept between calls.
 */
#include "lte/velocity.hpp"

#include <cmath>
#include <limits>

#include "physics/constants.hpp"

namespace lte {

namespace {
constexpr double c_kms = phys::si::light_speed_kms;
}  // namespace

bool convention_from_name(std::string_view name, VelocityConvention& out) {
  if (name == "radio") {
    out = VelocityConvention::radio;
  } else if (name == "optical") {
    out = VelocityConvention::optical;
  } else if (name == "relativistic") {
    out = VelocityConvention::relativistic;
  } else {
    return false;
  }
  return true;
}

std::string_view convention_name(VelocityConvention convention) {
  switch (convention) {
    case VelocityConvention::radio: return "radio";
    case VelocityConvention::optical: return "optical";
    case VelocityConvention::relativistic: return "relativistic";
  }
  return "radio";
}

double velocity_kms(VelocityConvention convention, double freq_hz, double rest_hz) {
  const double r = freq_hz / rest_hz;
  switch (convention) {
    case VelocityConvention::radio: return c_kms * (1.0 - r);
    case VelocityConvention::optical: return c_kms * (1.0 / r - 1.0);
    // A ratio of 0.5 gives c (0.75 / 1.25) = 0.6 c, and shifted_frequency at 0.6 c returns
    // sqrt(0.4 / 1.6) = 0.5 of rest_hz.
    case VelocityConvention::relativistic: {
      const double r2 = r * r;
      return c_kms * (1.0 - r2) / (1.0 + r2);
    }
  }
  return 0.0;
}

double shifted_frequency(VelocityConvention convention, double v_kms, double rest_hz) {
  const double beta = v_kms / c_kms;
  switch (convention) {
    case VelocityConvention::radio:
      // Linear in v, so v = -c still gives 2 rest_hz here, though possible_velocity refuses that
      // speed.
      return beta >= 1.0 ? 0.0 : rest_hz * ((c_kms - v_kms) / c_kms);
    case VelocityConvention::optical:
      // The guard prevents a division by zero at v = -c and negative frequencies below it.
      return beta <= -1.0 ? std::numeric_limits<double>::infinity() : rest_hz / (1.0 + beta);
    case VelocityConvention::relativistic:
      if (beta >= 1.0) return 0.0;
      if (beta <= -1.0) return std::numeric_limits<double>::infinity();
      return rest_hz * std::sqrt((c_kms - v_kms) / (c_kms + v_kms));
  }
  return rest_hz;
}

bool possible_velocity(VelocityConvention convention, double v_kms) {
  // Needed for +infinity, which would pass the one-sided optical test.
  if (!std::isfinite(v_kms)) return false;
  switch (convention) {
    case VelocityConvention::radio:
    case VelocityConvention::relativistic: return std::fabs(v_kms) < c_kms;
    // No upper limit: v = c merely halves the frequency.
    case VelocityConvention::optical: return v_kms > -c_kms;
  }
  return false;
}

double hz_per_kms(VelocityConvention convention, double v_kms, double rest_hz) {
  // Keeps zero divisors out of the formulas below; infinity loses to any finite slope in the
  // minimum opacity_line takes.
  if (!possible_velocity(convention, v_kms)) return std::numeric_limits<double>::infinity();
  switch (convention) {
    case VelocityConvention::radio: return rest_hz / c_kms;
    case VelocityConvention::optical: {
      const double ratio = c_kms / (c_kms + v_kms);  // 1 / (1 + v/c)
      return rest_hz / c_kms * ratio * ratio;
    }
    case VelocityConvention::relativistic:
      // 1 - (v/c)^2 as (c - v)(c + v) / c^2.
      return shifted_frequency(convention, v_kms, rest_hz) * c_kms /
             ((c_kms - v_kms) * (c_kms + v_kms));
  }
  return rest_hz / c_kms;
}

}  // namespace lte
