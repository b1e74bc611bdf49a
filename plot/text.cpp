// Lines of text with subscripts and superscripts, drawn with cairo's own
// text functions in a sans-serif face.
#include "plot/text.hpp"

#include <algorithm>
#include <string>

#include "plot/caches.hpp"
#include "plot/utf8.hpp"

namespace plot {

namespace {

// A raised or lowered run is this much smaller, and its baseline moves
// by these fractions of the normal size.
constexpr double script_scale = 0.7;
constexpr double sub_drop = 0.22;
constexpr double super_rise = 0.38;

// Leaves the font set on cr, so measuring changes what later drawing would use; draw_text
// therefore selects again for each run.
void select_font(cairo_t* cr, const Font& font, double size) {
  // Fonts fill cairo's and fontconfig's caches.
  release_caches_at_exit();
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double run_size(const TextRun& run, const Font& font) {
  return run.level == TextRun::Level::normal ? font.size : font.size * script_scale;
}

// What to add to the baseline. With y growing downwards a subscript's shift is positive: at size
// 20 it is 4.4, and a superscript's is -7.6.
double run_shift(const TextRun& run, const Font& font) {
  switch (run.level) {
    case TextRun::Level::sub: return sub_drop * font.size;
    case TextRun::Level::super: return -super_rise * font.size;
    case TextRun::Level::normal: break;
  }
  return 0;
}

}  // namespace

std::vector<TextRun> literal(std::string_view text) {
  if (text.empty()) return {};
  return {TextRun{std::string(text), TextRun::Level::normal}};
}

TextBox measure_text(cairo_t* cr, const std::vector<TextRun>& runs, const Font& font) {
  TextBox box;
  // The normal size is measured first, so a line with no runs, or only scripts, still has the
  // font's full height.
  select_font(cr, font, font.size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  box.ascent = fe.ascent;
  box.descent = fe.descent;
  for (const TextRun& run : runs) {
    double size = run_size(run, font);
    select_font(cr, font, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, valid_utf8(run.text).c_str(), &te);
    box.width += te.x_advance;
    cairo_font_extents(cr, &fe);
    double shift = run_shift(run, font);
    // A raised run's negative shift adds to its reach: a script ascent of 14 with a shift of -7.6
    // needs 21.6 above the baseline.
    box.ascent = std::max(box.ascent, fe.ascent - shift);
    box.descent = std::max(box.descent, fe.descent + shift);
  }
  return box;
}

double digit_height(cairo_t* cr, const Font& font) {
  select_font(cr, font, font.size);
  cairo_text_extents_t te;
  cairo_text_extents(cr, "0", &te);
  // The bearing from baseline to glyph top is negative upwards, hence the sign.
  return -te.y_bearing;
}

void draw_text(cairo_t* cr, const std::vector<TextRun>& runs, const Font& font, double x,
               double baseline, Align align) {
  if (runs.empty()) return;
  double width = measure_text(cr, runs, font).width;
  double pen = align == Align::start ? x : align == Align::centre ? x - width / 2 : x - width;
  for (const TextRun& run : runs) {
    select_font(cr, font, run_size(run, font));
    // Placed from pen, not from where cairo left its point, because each run has its own baseline
    // shift.
    cairo_move_to(cr, pen, baseline + run_shift(run, font));
    std::string text = valid_utf8(run.text);
    cairo_show_text(cr, text.c_str());
    cairo_text_extents_t te;
    // The same text and font as in measure_text, so the advances add up to the width used for
    // aligning.
    cairo_text_extents(cr, text.c_str(), &te);
    pen += te.x_advance;
  }
}

}  // namespace plot
