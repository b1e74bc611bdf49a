// The plot read back: the PNG decoded by cairo (its size, and ink inside
// it), the PDF's text by pdftotext (title, axis labels, T and N), the SVG
// as a document.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "rotdiag_test_support.hpp"
#include "support/child_process.hpp"

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

struct PngReader {
  const std::string* bytes;
  std::size_t at;
};

cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

void write_example(const TempDir& dir) {
  write_file(dir / "co.lamda", read_file(rotdiag_test::examples / "co.lamda"));
  write_file(dir / "m.csv", read_file(rotdiag_test::examples / "co_measured.csv"));
}

// The PNG: 1000 x 600, with the fit's line, the points and the text in
// colour or dark ink over a good part of the plot.
TEST(Plot, PngReadBackByCairo) {
  TempDir dir;
  write_example(dir);
  const auto r = rotdiag_test::run_rotdiag(
      dir, {"-m", "lte", "-w", "2", "--plot", "d.png", "co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = read_file(dir / "d.png");
  PngReader reader{&png, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &reader);
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 1000);
  EXPECT_EQ(cairo_image_surface_get_height(s), 600);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int coloured = 0, dark = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 1000; ++x) {
      std::uint32_t px;
      std::memcpy(&px, data + y * stride + 4 * x, 4);
      const int red = static_cast<int>((px >> 16) & 0xFF), green = static_cast<int>((px >> 8) & 0xFF),
                blue = static_cast<int>(px & 0xFF);
      if (std::max({red, green, blue}) - std::min({red, green, blue}) > 60) ++coloured;
      if (red + green + blue < 200) ++dark;
    }
  }
  cairo_surface_destroy(s);
  EXPECT_GT(coloured, 1500);  // the line, the points, the error bars
  EXPECT_GT(dark, 3000);      // axes, ticks and text
}

std::string find_pdftotext() {
  for (const char* d : {"/usr/bin/pdftotext", "/usr/local/bin/pdftotext", "/bin/pdftotext"})
    if (access(d, X_OK) == 0) return d;
  return "";
}

TEST(Plot, PdfTextHoldsTheLabelsAndTheAnswer) {
  const std::string pdftotext = find_pdftotext();
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempDir dir;
  write_example(dir);
  const auto r = rotdiag_test::run_rotdiag(
      dir, {"-m", "opacity", "-w", "2", "--plot", "d.pdf", "co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir / "d.pdf").rfind("%PDF-", 0), 0u);
  testsupport::Launch launch;
  launch.args = {"d.pdf", "-"};
  launch.dir = dir.path();
  const testsupport::Ended text = testsupport::run(pdftotext, launch, "");
  ASSERT_EQ(text.status, 0) << text.err;
  for (const char* part : {"CO: rotation diagram (method opacity)", "(K)", "ln(N", "T = 19.5 ± 0.4 K",
                           "fit", "corrected for τ₀"})
    EXPECT_NE(text.out.find(part), std::string::npos) << part << " in\n" << text.out;
  // The legend's tau0 is the glyph with its subscript, not its markup.
  EXPECT_EQ(text.out.find("τ_0"), std::string::npos) << text.out;
}

TEST(Plot, SvgAndAFailedRunWritesNoPlot) {
  TempDir dir;
  write_example(dir);
  auto r = rotdiag_test::run_rotdiag(dir, {"--plot", "d.svg", "co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read_file(dir / "d.svg").find("<svg"), std::string::npos);
  write_file(dir / "bad.csv", "label,w_kkms\n1 - 0,x\n");
  r = rotdiag_test::run_rotdiag(dir, {"--plot", "e.png", "co.lamda", "bad.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "e.png"));
}

}  // namespace
