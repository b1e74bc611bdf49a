// Subscripts and superscripts in titles, axis labels and notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/markup.hpp"

namespace {

using Level = plot::TextRun::Level;

// Runs written compactly: "n:E s:u n: (K)".
std::string describe(const std::vector<plot::TextRun>& runs) {
  std::string out;
  for (const plot::TextRun& r : runs) {
    if (!out.empty()) out += '|';
    out += r.level == Level::normal ? "n:" : r.level == Level::sub ? "s:" : "S:";
    out += r.text;
  }
  return out;
}

TEST(Markup, RunsOfTheLabelsProgramsWrite) {
  struct Case {
    std::string text, runs, plain;
  };
  const std::vector<Case> cases{
      {"E_u (K)", "n:E|s:u|n: (K)", "Eu (K)"},
      {"ln(N_u/g_u)", "n:ln(N|s:u|n:/g|s:u|n:)", "ln(Nu/gu)"},
      {"T_B (K)", "n:T|s:B|n: (K)", "TB (K)"},
      {"N (cm^{-2})", "n:N (cm|S:−2|n:)", "N (cm−2)"},
      {"χ^2_{red} = 0.8", "n:χ|S:2|s:red|n: = 0.8", "χ2red = 0.8"},
      {"T = 27.3 ± 1.2 K", "n:T = 27.3 ± 1.2 K", "T = 27.3 ± 1.2 K"},
      // A subscript of one character takes a whole UTF-8 character.
      {"T_ν", "n:T|s:ν", "Tν"},
      {"^{13}CO", "S:13|n:CO", "13CO"},
      // Escapes, and markup with nothing to act on, stay as written.
      {"a\\_b", "n:a_b", "a_b"},
      {"x\\^2", "n:x^2", "x^2"},
      {"ends_", "n:ends_", "ends_"},
      {"x^{open", "n:x^{open", "x^{open"},
      {"a_{}b", "n:ab", "ab"},
      {"", "", ""},
      // A hyphen is a minus sign only in a script.
      {"a-b_{-1}", "n:a-b|s:−1", "a-b−1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(plot::parse_markup(c.text)), c.runs) << c.text;
    EXPECT_EQ(plot::plain_text(c.text), c.plain) << c.text;
  }
}

TEST(Markup, NeighbouringRunsDifferInLevel) {
  for (const char* text : {"a_b_c", "x^1^2^3", "N_u_{v}w", "\\_a\\_"}) {
    std::vector<plot::TextRun> runs = plot::parse_markup(text);
    for (std::size_t i = 1; i < runs.size(); ++i) {
      EXPECT_NE(runs[i - 1].level, runs[i].level) << text;
    }
  }
}

}  // namespace
