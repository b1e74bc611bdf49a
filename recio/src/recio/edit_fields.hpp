// Writers of the fields of a formatted record, one per kind of edit.  Each
// writes exactly the characters of its field at `out` and returns the end
// of what it wrote; the caller provides the room (`width` characters for
// nX, F, E and Aw, the text's length for A, at most the length of the
// quoted characters for a string).
#pragma once

#include <string_view>

namespace recio::fmt {

// nX: n blanks.
char* put_blanks(char* out, int n) noexcept;

// A quoted string's characters as they stand between the quotes; each
// doubled `quote` gives one.  A `quote` of '\0' writes them unchanged.
char* put_literal(char* out, std::string_view between_quotes, char quote) noexcept;

// Aw: the leftmost `width` characters of `text`, a shorter text
// right-justified.  Width 0 writes the whole text.
char* put_text(char* out, std::string_view text, int width) noexcept;

// Fw.d: `value` rounded to `digits` places after the point.
char* put_fixed(char* out, double value, int width, int digits) noexcept;

// Ew.d: `value` as a fraction of `digits` digits and an exponent.
char* put_exponent(char* out, double value, int width, int digits) noexcept;

// The same fields worked out through std::to_chars in every case: what
// put_fixed and put_exponent fall back on where their quick paths do not
// apply, and what those paths must match character for character.
char* put_fixed_via_to_chars(char* out, double value, int width, int digits) noexcept;
char* put_exponent_via_to_chars(char* out, double value, int width, int digits) noexcept;

// Shared by the numeric fields.

// A field of `width` asterisks: the value does not fit.
char* put_stars(char* out, int width) noexcept;

// An infinite or undefined value: "Infinity", "-Infinity" or "NaN"; in a
// field too narrow for those, "Inf" or "-Inf"; asterisks when even those do
// not fit.
char* put_non_finite(char* out, double value, int width) noexcept;

// A number right-justified in `width`: a minus sign when `negative`, the
// digits before the point (`whole`), then `rest` (the point and what
// follows it).  A `whole` of "0" followed by digits is optional and is left
// out when the field has no room for it; what does not fit gives asterisks.
char* put_number(char* out, bool negative, std::string_view whole, std::string_view rest,
                 int width) noexcept;

}  // namespace recio::fmt
