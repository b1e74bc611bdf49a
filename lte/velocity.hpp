// Velocities along the line of sight and the frequencies they shift a
// line to, in the three conventions observers use.
//
//   radio         v = c (1 - nu/nu0)                 nu = nu0 (1 - v/c)
//   optical       v = c (nu0/nu - 1)                 nu = nu0 / (1 + v/c)
//   relativistic  v = c (nu0^2 - nu^2)/(nu0^2 + nu^2) nu = nu0 sqrt((c - v)/(c + v))
//
// v in km/s, positive away from the observer (a lower frequency).
#pragma once

#include <string_view>

namespace lte {

enum class VelocityConvention { radio, optical, relativistic };

// The convention a name stands for ("radio", "optical", "relativistic");
// false, `out` untouched, for any other text.
bool convention_from_name(std::string_view name, VelocityConvention& out);

// The name of a convention, as convention_from_name reads it.
std::string_view convention_name(VelocityConvention convention);

// The velocity (km/s) at which a line of rest frequency `rest_hz` is seen
// at `freq_hz`.
double velocity_kms(VelocityConvention convention, double freq_hz, double rest_hz);

// The frequency (Hz) at which a line of rest frequency `rest_hz` is seen
// from a source moving at `v_kms`: the inverse of velocity_kms.  Positive
// and finite for every |v| below c; 0 for v >= c (optical: v <= -c gives
// +infinity).  Formed from c - v, so that a velocity close to c keeps
// its digits.
double shifted_frequency(VelocityConvention convention, double v_kms, double rest_hz);

// Whether a source may move at `v_kms` in `convention`: every frequency
// it shifts a line to is above 0 and finite.  Radio and relativistic:
// |v| below c; optical: v above -c.
bool possible_velocity(VelocityConvention convention, double v_kms);

// |d nu / d v| at `v_kms` for a line of rest frequency `rest_hz`, Hz per
// km/s: nu0 / c in the radio convention, nu0 / (c (1 + v/c)^2) in the
// optical, nu / (c (1 - (v/c)^2)) in the relativistic; +infinity where v
// is not possible.
double hz_per_kms(VelocityConvention convention, double v_kms, double rest_hz);

}  // namespace lte
