// A figure's format from the name of the file it goes to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/figure.hpp"

namespace {

// One row of the table. The format field is compared only when known is true; in rows for refused
// names it is a filler that the loop never reads.
struct NameCase {
  std::string name;
  bool known;
  plot::Format format;
};

TEST(FormatFromName, ExtensionsInAnyCaseAndNamesWithout) {
  // Accepted names end in a known extension after the last dot, with something before that dot in
  // the last path component: "a.b.sVg" gives svg, while "out.png.txt", ".png" and "dir.png/out"
  // are refused.
  const std::vector<NameCase> cases{
      {"out.png", true, plot::Format::png},
      {"out.pdf", true, plot::Format::pdf},
      {"out.svg", true, plot::Format::svg},
      {"OUT.PNG", true, plot::Format::png},
      {"Fig.Pdf", true, plot::Format::pdf},
      {"a.b.sVg", true, plot::Format::svg},
      {"dir/sub/plot.png", true, plot::Format::png},
      {"../spectrum.svg", true, plot::Format::svg},
      {"out.jpg", false, plot::Format::png},
      {"out.png.txt", false, plot::Format::png},
      {"outpng", false, plot::Format::png},
      {"out.", false, plot::Format::png},
      {"out.pn", false, plot::Format::png},
      {"out.pngx", false, plot::Format::png},
      {".png", false, plot::Format::png},
      {"dir/.pdf", false, plot::Format::png},
      {"dir.png/out", false, plot::Format::png},
      {"", false, plot::Format::png},
      {"-", false, plot::Format::png},
  };
  for (const NameCase& c : cases) {
    // A sentinel that no answer would give: untouched on refusal.
    plot::Format out = plot::Format::svg;
    if (!c.known) out = plot::Format::pdf;
    // A failed expectation does not stop the loop, so one run reports each wrong name.
    EXPECT_EQ(plot::format_from_name(c.name, out), c.known) << c.name;
    if (c.known) {
      EXPECT_EQ(out, c.format) << c.name;
    } else {
      EXPECT_EQ(out, plot::Format::pdf) << c.name << ": changed although refused";
    }
  }
}

}  // namespace
