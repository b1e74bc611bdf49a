// The escape probability beta(tau) of a line's photons from a uniform
// cloud, as a function of the line's peak optical depth.
//
//   sphere (uniform sphere)
//     beta = (3 / (2 tau)) [1 - 2/tau^2 + (2/tau + 2/tau^2) e^-tau]
//   lvg (expanding sphere, large velocity gradient)
//     beta = (1 - e^(-1.17 tau)) / (1.17 tau)                  tau <= tau_meet
//     beta = 1 / (tau sqrt(ln(tau / (2 sqrt(pi)))))          above
//   slab (plane-parallel slab)
//     beta = (1 - e^(-3 tau)) / (3 tau)
//
// Each is exact to a few units in the last place at every tau: the
// sphere's closed form loses all its digits to cancellation for a small
// tau (it gives 1.14 at tau = 1e-5), so within |tau| <= 1 its Taylor
// series is summed, 3 sum_k (-1)^k (k + 2) / (k + 3)! tau^k =
// 1 - 3 tau/8 + tau^2/10 - tau^3/48 + ...; the other two use expm1,
// exact down to tau = 0, where every beta is 1.  The two branches of lvg
// meet where they are equal, tau_meet = 13.93..., so that beta is
// continuous there (the form's usual switch at 14 jumps by 0.17 %).
//
// A negative tau (an inverted line, a maser) takes the same formulas at
// the signed tau, continuous through 0: beta above 1, growing as the
// gain does.  Below tau_floor beta is held at its value there, so that
// every number stays finite; the one-zone model is not valid so far
// (nor anywhere below tau = -0.1).
#pragma once

namespace nlte {

enum class Geometry { sphere, lvg, slab };

// The most negative optical depth at which beta follows its formula.
inline constexpr double tau_floor = -30.0;

// Where the branches of lvg meet.
double lvg_branch_point();

// beta(tau).
double escape_probability(Geometry geometry, double tau);

// beta(tau) and d beta / d tau together (the derivative to a few digits:
// it steers the solver's steps, never its answer).
struct EscapeSlope {
  double beta = 1;
  double slope = 0;
};
EscapeSlope escape_with_slope(Geometry geometry, double tau);

}  // namespace nlte
