// Writers of the fields of a formatted record, one per kind of edit.  Each
// appends exactly the characters of its field to `out`.
#pragma once

#include <string>
#include <string_view>

namespace recio::fmt {

// nX: n blanks.
void put_blanks(int n, std::string& out);

// A quoted string's characters as they stand between the quotes; each
// doubled `quote` gives one.
void put_literal(std::string_view between_quotes, char quote,
                 std::string& out);

// Aw: the leftmost `width` characters of `text`, a shorter text
// right-justified.  Width 0 writes the whole text.
void put_text(std::string_view text, int width, std::string& out);

// Fw.d: `value` rounded to `digits` places after the point.
void put_fixed(double value, int width, int digits, std::string& out);

// Ew.d: `value` as a fraction of `digits` digits and an exponent.
void put_exponent(double value, int width, int digits, std::string& out);

// Shared by the numeric fields.

// A field of `width` asterisks: the value does not fit.
void put_stars(int width, std::string& out);

// An infinite or undefined value: "Infinity", "-Infinity" or "NaN"; in a
// field too narrow for those, "Inf" or "-Inf"; asterisks when even those do
// not fit.
void put_non_finite(double value, int width, std::string& out);

// A number right-justified in `width`: a minus sign when `negative`, the
// digits before the point (`whole`), then `rest` (the point and what
// follows it).  A `whole` of "0" followed by digits is optional and is left
// out when the field has no room for it; what does not fit gives asterisks.
void put_number(bool negative, std::string_view whole, std::string_view rest,
                int width, std::string& out);

}  // namespace recio::fmt
