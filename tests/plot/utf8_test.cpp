// Labels that are not UTF-8 are drawn with U+FFFD in place of the bad
// bytes, instead of cairo refusing the whole figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/render.hpp"
#include "plot/utf8.hpp"

namespace {

TEST(Utf8, WellFormedKeptEverythingElseReplaced) {
  const std::string bad = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases{
      {"T = 27.3 ± 1.2 K", "T = 27.3 ± 1.2 K"},
      {"χ² ν₀ 𝜏", "χ² ν₀ 𝜏"},
      {"", ""},
      {"caf\xE9", "caf" + bad},                     // Latin-1
      {"\xC3", bad},                                // cut short
      {"\xE2\x88", bad + bad},                      // cut short, two bytes left
      {"\xC0\xAF", bad + bad},                      // overlong '/'
      {"\xE0\x80\xAF", bad + bad + bad},            // overlong, three bytes
      {"\xED\xA0\x80", bad + bad + bad},            // a surrogate
      {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // above U+10FFFF
      {"\xFF" "a", bad + "a"},
      {"\x80" "b", bad + "b"},                      // a lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(plot::valid_utf8(c.in), c.out) << c.in;
}

TEST(Utf8, FigureWithBadBytesInEveryTextStillRenders) {
  plot::Figure fig;
  fig.title = "caf\xE9";
  fig.x_label = "E_\xFF (K)";
  fig.y_label = "\xC3";
  fig.notes = {"\xED\xA0\x80"};
  plot::Series s;
  s.x = {0, 1};
  s.y = {0, 1};
  s.label = "stem_\xE9";
  fig.series = {s};
  for (plot::Format format : {plot::Format::png, plot::Format::pdf, plot::Format::svg}) {
    std::string bytes, error;
    EXPECT_TRUE(plot::render(fig, format, bytes, error)) << error;
    EXPECT_FALSE(bytes.empty());
  }
}

}  // namespace
