// A value and its uncertainty as a reader wants them: the uncertainty to
// two significant digits when it begins with 1 or 2, else to one, and the
// value to the same decimal place ("27.3 ± 1.2", "(4.1 ± 0.3) × 10¹⁵").
// (rotdiag's answer line and figure, ltefit's report and plot.)
#pragma once

#include <string>

namespace cmdline {

// How a power of ten is written: Unicode superscripts (10¹⁵), or the plot
// module's markup (10^{15}).
enum class Powers { unicode, markup };

// "27.3 ± 1.2".  An uncertainty of 0 gives the value to six significant
// digits and "± 0"; one that is not finite, "± ?".  A value below its
// uncertainty is given to its own first digit ("4 ± 40"), never as 0.
std::string with_uncertainty(double value, double sigma);

// "(4.1 ± 0.3) × 10¹⁵": both scaled by the power of ten of the value
// (without the power when it is 10⁰).
std::string scaled_with_uncertainty(double value, double sigma, Powers powers);

// `v` rounded to two significant digits, written shortest ("0.8", "12",
// "3.4e-05"); "n/a" when not finite.
std::string two_digits(double v);

// "10¹⁵" or "10^{15}".
std::string power_of_ten(int exponent, Powers powers);

}  // namespace cmdline
