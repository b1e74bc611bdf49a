// The small markup of a figure's title, axis labels and notes:
// "_x" / "_{xyz}" for a subscript, "^x" / "^{xyz}" for a superscript
// (x one UTF-8 character), "\_" and "\^" for the characters themselves.
// A "_" or "^" with nothing after it, or a "{" never closed, is kept as
// written.  A "-" in a subscript or superscript becomes the minus sign
// U+2212 ("cm^{-2}").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plot {

struct TextRun {
  enum class Level { normal, sub, super };
  std::string text;
  Level level = Level::normal;
};

// The runs of `text` in order; neighbouring runs have different levels.
std::vector<TextRun> parse_markup(std::string_view text);

// The characters a reader of the drawn text sees, without the markup:
// "ln(N_u/g_u)" gives "ln(Nu/gu)".  What a PDF's extracted text holds.
std::string plain_text(std::string_view text);

}  // namespace plot
