// What the number codecs share: decimal digits, and the powers of ten
// that a double holds exactly.
#pragma once

namespace recio {

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// 10^0 .. 10^22, each exact in a double (10^23 is not).
inline constexpr double exact_pow10[23] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace recio
