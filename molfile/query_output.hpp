// What the catalogues' web query forms give, told apart from a catalogue
// file: the JPL query output (a header line "28001  CO" before the cards,
// a last line when the form stopped short) and the CDMS search-form page
// (rows inside <pre>, in wider columns than a card:
// F13.4, F11.4, F11.4, I2, F10.4, I3, I7, I4, then the quantum numbers and
// the species' name).
#pragma once

#include <string_view>

namespace molfile {

// A JPL query output's header line: a species tag, then its name
// ("             28001  CO").
bool is_jpl_query_header(std::string_view line);

// The line a JPL query output ends with when the form stopped short
// ("THIS form is currently limited to 6 lines. ...").
bool is_jpl_query_trailer(std::string_view line);

// A line of HTML markup: its first non-blank character a '<'.
bool is_markup(std::string_view line);

// A line that opens preformatted text: it holds "<pre" (in either case).
bool opens_preformatted(std::string_view line);

// A row of the CDMS search form: FREQ, ERR, LGINT, ELO, GUP and TAG read
// in the form's wider columns.
bool is_search_form_row(std::string_view line);

// What a catalogue reader says of a CDMS search-form page.
inline constexpr const char* search_form_refusal =
    "a CDMS search-form page, not a catalogue file: its intensity column depends on the "
    "temperature the query asked for (at 0 K it holds log10 A, not the intensity at 300 K), "
    "which the page does not say; save the species' .cat file from CDMS instead";

}  // namespace molfile
