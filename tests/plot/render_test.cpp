// Whole figures read back by real readers: the PNG decoded by cairo (size,
// and ink of each series' colour inside the plot area only), the PDF's
// text extracted by pdftotext (title, axis labels, legend, notes), the
// SVG's frame.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "plot/palette.hpp"
#include "plot/render.hpp"
#include "support/child_process.hpp"
#include "support/process.hpp"

namespace {

using Style = plot::Series::Style;

// A PNG decoded by cairo.
class Image {
 public:
  explicit Image(const std::string& png) {
    Reader reader{png, 0};
    surface_ = cairo_image_surface_create_from_png_stream(read, &reader);
  }
  ~Image() { cairo_surface_destroy(surface_); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // The pixel at (x, y) as 0..255 red, green, blue.
  void rgb(int x, int y, int& r, int& g, int& b) const {
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    std::uint32_t px;
    std::memcpy(&px, row + 4 * x, 4);
    r = static_cast<int>((px >> 16) & 0xFF);
    g = static_cast<int>((px >> 8) & 0xFF);
    b = static_cast<int>(px & 0xFF);
  }

  // Pixels within `tolerance` (per channel) of `c` in the rectangle
  // [x0, x1) x [y0, y1).
  int count_colour(plot::Colour c, int tolerance, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        int r, g, b;
        rgb(x, y, r, g, b);
        if (std::abs(r - static_cast<int>(c.r * 255 + 0.5)) <= tolerance &&
            std::abs(g - static_cast<int>(c.g * 255 + 0.5)) <= tolerance &&
            std::abs(b - static_cast<int>(c.b * 255 + 0.5)) <= tolerance) {
          ++n;
        }
      }
    }
    return n;
  }

  // Pixels that are coloured (not white, black or grey).
  int count_coloured(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        int r, g, b;
        rgb(x, y, r, g, b);
        if (std::max({r, g, b}) - std::min({r, g, b}) > 40) ++n;
      }
    }
    return n;
  }

 private:
  struct Reader {
    const std::string& bytes;
    std::size_t at;
  };
  static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_t* surface_;
};

plot::Series series(Style style, std::vector<double> x, std::vector<double> y,
                    std::string label = "") {
  plot::Series s;
  s.style = style;
  s.x = std::move(x);
  s.y = std::move(y);
  s.label = std::move(label);
  return s;
}

// A spectrum: two Gaussian components and their sum over a muted,
// noisy observation.
plot::Figure spectrum_figure() {
  plot::Figure fig;
  fig.title = "Two components";
  fig.x_label = "Frequency (GHz)";
  fig.y_label = "T_B (K)";
  plot::Series observed = series(Style::steps, {}, {}, "observed");
  observed.muted = true;
  plot::Series a = series(Style::line, {}, {}, "cold core");
  plot::Series b = series(Style::line, {}, {}, "warm envelope");
  for (int i = 0; i < 600; ++i) {
    double f = 230.50 + i * 0.0002;
    double ya = 6 * std::exp(-std::pow((f - 230.538) / 0.0012, 2));
    double yb = 2.5 * std::exp(-std::pow((f - 230.5385) / 0.0036, 2));
    a.x.push_back(f);
    a.y.push_back(ya);
    b.x.push_back(f);
    b.y.push_back(yb);
    observed.x.push_back(f);
    observed.y.push_back(ya + yb + 0.1 * std::sin(i * 1.7));
  }
  fig.series = {observed, a, b};
  return fig;
}

// A rotation diagram: measurements with error bars, a fitted line, notes.
plot::Figure diagram_figure() {
  plot::Figure fig;
  fig.title = "Rotation diagram";
  fig.x_label = "E_u (K)";
  fig.y_label = "ln(N_u/g_u)";
  plot::Series measured = series(Style::points_with_error_bars, {}, {}, "measured");
  for (double e : {5.5, 16.6, 33.2, 55.3, 82.9, 116.2}) {
    measured.x.push_back(e);
    measured.y.push_back(30.2 - e / 27.3);
    measured.y_error.push_back(0.15);
  }
  fig.series = {measured, series(Style::line, {0, 120}, {30.2, 30.2 - 120 / 27.3}, "fit")};
  fig.notes = {"T = 27.3 ± 1.2 K", "N = (4.1 ± 0.3) × 10^{15} cm^{-2}"};
  return fig;
}

std::string rendered(const plot::Figure& fig, plot::Format format) {
  std::string bytes, error;
  EXPECT_TRUE(plot::render(fig, format, bytes, error)) << error;
  EXPECT_TRUE(error.empty()) << error;
  return bytes;
}

TEST(RenderPng, SizeAndEachSeriesColourInsideThePlotArea) {
  for (const plot::Figure& base : {spectrum_figure(), diagram_figure()}) {
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{640, 480}}) {
      plot::Figure fig = base;
      fig.width_px = w;
      fig.height_px = h;
      Image img(rendered(fig, plot::Format::png));
      ASSERT_TRUE(img.ok());
      EXPECT_EQ(img.width(), w);
      EXPECT_EQ(img.height(), h);
      // The series' colours, 0 and 1 in order (the muted one takes
      // none), appear well inside the figure...
      for (int colour : {0, 1}) {
        EXPECT_GT(img.count_colour(plot::palette_colour(colour), 40, w / 10, h / 10, w - w / 40,
                                   h - h / 8), 30)
            << fig.title << " " << w << " colour " << colour;
      }
      // ... and nothing coloured in the margins: along the top edge, the
      // left edge, the bottom edge (the legend and data stay inside).
      EXPECT_EQ(img.count_coloured(0, 0, w, 8), 0) << fig.title;
      EXPECT_EQ(img.count_coloured(0, 0, 40, h), 0) << fig.title;
      EXPECT_EQ(img.count_coloured(0, h - 20, w, h), 0) << fig.title;
    }
  }
}

TEST(RenderPng, MutedSeriesIsGreyAndDrawnUnderneath) {
  // A muted line and a coloured one on the same points: the coloured one
  // covers it.
  plot::Series under = series(Style::line, {0, 1, 2}, {0, 1, 0}, "observed");
  under.muted = true;
  plot::Series over = series(Style::line, {0, 1, 2}, {0, 1, 0}, "model");
  plot::Figure fig;
  fig.series = {over, under};  // the muted one last in the list, still drawn first
  Image img(rendered(fig, plot::Format::png));
  ASSERT_TRUE(img.ok());
  EXPECT_GT(img.count_colour(plot::palette_colour(0), 30, 100, 60, 900, 540), 100);
  // Grey only in the legend's sample, which sits in an empty corner.
  fig.series = {under};
  Image grey(rendered(fig, plot::Format::png));
  ASSERT_TRUE(grey.ok());
  EXPECT_EQ(grey.count_coloured(0, 0, 1000, 600), 0);
  EXPECT_GT(grey.count_colour(plot::muted_colour(), 20, 100, 60, 900, 540), 100);
}

TEST(RenderPng, AMillionPointsAndNonFiniteOnesAreDrawn) {
  // Lines and steps are reduced per pixel column, markers per cell: a
  // million points (markers: enough to fill every cell many times over)
  // still show the whole band they cover.
  for (auto [style, count] : {std::pair{Style::line, 1000000}, std::pair{Style::steps, 1000000},
                              std::pair{Style::points, 200000}}) {
    plot::Series s = series(style, {}, {});
    s.x.reserve(static_cast<std::size_t>(count));
    s.y.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      s.x.push_back(i * (10.0 / count));
      // Every 1000th point missing; the rest a fast oscillation.
      s.y.push_back(i % 1000 == 7 ? std::numeric_limits<double>::quiet_NaN()
                                  : std::sin(i * 0.37));
    }
    plot::Figure fig;
    fig.series = {s};
    Image img(rendered(fig, plot::Format::png));
    ASSERT_TRUE(img.ok());
    // The band from -1 to 1 is filled across: ink in every tenth column
    // of the middle of the figure, at the height of the middle.
    for (int x = 150; x < 900; x += 10) {
      int inked = img.count_colour(plot::palette_colour(0), 60, x, 250, x + 1, 350);
      EXPECT_GT(inked, 0) << "column " << x << " style " << static_cast<int>(style);
    }
  }
}

// pdftotext, looked for along PATH; empty when it is not installed.
std::string find_pdftotext() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) /
                                      "pdftotext";
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

TEST(RenderPdf, TextHoldsTitleAxisLabelsLegendAndNotes) {
  std::string pdftotext = find_pdftotext();
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  testsupport::TempDir dir;
  for (const plot::Figure& fig : {spectrum_figure(), diagram_figure()}) {
    std::string pdf = rendered(fig, plot::Format::pdf);
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    testsupport::write_file(dir / "figure.pdf", pdf);
    testsupport::Launch launch;
    launch.args = {"figure.pdf", "-"};
    launch.dir = dir.path();
    testsupport::Ended r = testsupport::run(pdftotext, launch, "");
    ASSERT_EQ(r.status, 0) << r.err;
    // The text as a reader sees it: markup gone ("ln(N_u/g_u)" reads
    // "ln(Nu/gu)").
    std::vector<std::string> expected{plot::plain_text(fig.title), plot::plain_text(fig.x_label),
                                      plot::plain_text(fig.y_label)};
    for (const plot::Series& s : fig.series) expected.push_back(s.label);
    for (const std::string& note : fig.notes) expected.push_back(plot::plain_text(note));
    for (const std::string& text : expected) {
      EXPECT_NE(r.out.find(text), std::string::npos) << "'" << text << "' not in\n" << r.out;
    }
  }
}

TEST(RenderSvg, WellFormedFrameOfTheFiguresSize) {
  plot::Figure fig = diagram_figure();
  fig.width_px = 800;
  fig.height_px = 500;
  std::string svg = rendered(fig, plot::Format::svg);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  std::size_t open = svg.find("<svg");
  ASSERT_NE(open, std::string::npos);
  std::string tag = svg.substr(open, svg.find('>', open) - open);
  EXPECT_NE(tag.find("width=\"800"), std::string::npos) << tag;
  EXPECT_NE(tag.find("height=\"500"), std::string::npos) << tag;
  std::size_t close = svg.rfind("</svg>");
  ASSERT_NE(close, std::string::npos);
  EXPECT_EQ(svg.find_first_not_of(" \n", close + 6), std::string::npos);
  // Drawn things in it: paths.
  EXPECT_NE(svg.find("<path"), std::string::npos);
}

}  // namespace
