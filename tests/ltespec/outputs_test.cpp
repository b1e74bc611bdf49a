// The files ltespec writes, read back by real readers: the FITS file by
// CFITSIO (against the CSV) and fitsverify, the PNG by cairo, the PDF's
// text by pdftotext; and observed spectra (CSV and FITS) whose channels
// the model takes.
#include <cairo.h>
#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ltespec_test_support.hpp"

namespace {

using ltespec_test::copy_examples;
using ltespec_test::find_program;
using ltespec_test::parse_spectrum;
using ltespec_test::run_ltespec;
using testsupport::TempDir;

// The order matters: the observed-spectrum test drops the last five entries (the band, the channel
// and the file) to reuse the rest. The band is 19 MHz wide, so channels of 0.1 MHz make 190.
const std::vector<std::string> co_run = {"-N", "1e16", "-T", "20", "-w", "1.5", "--band",
                                         "115.262:115.281", "--channel", "0.1", "co.lamda"};

// Takes args by value, so the shared co_run is never altered. The extra options land after the
// file name.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Numbers not found in the header stay 0, which is how an absent RESTFRQ shows.
struct FitsSpectrum {
  std::vector<double> data;
  double crval = 0, cdelt = 0, crpix = 0, restfrq = 0;
  std::string bunit, ctype, cunit, specsys;
  std::vector<std::string> history;
};

// CFITSIO calls do nothing once status is nonzero, so the reads run in a row and one check after
// them catches the first failure. The caller gets whatever was filled in; a failure is recorded
// without ending the test.
FitsSpectrum read_fits(const std::string& path) {
  FitsSpectrum s;
  fitsfile* f = nullptr;
  int status = 0;
  // The diskfile variant takes the path literally, without CFITSIO's extended file name syntax for
  // brackets and the like.
  fits_open_diskfile(&f, path.c_str(), READONLY, &status);
  EXPECT_EQ(status, 0);
  if (status != 0) return s;
  int naxis = 0;
  long n = 0;
  fits_get_img_dim(f, &naxis, &status);
  EXPECT_EQ(naxis, 1);
  fits_get_img_size(f, 1, &n, &status);
  s.data.resize(static_cast<std::size_t>(n));
  int any = 0;
  // Pixels count from 1 in CFITSIO. TDOUBLE asks for doubles whatever type the file stores, and
  // the null pointer turns off the check for undefined pixels.
  fits_read_img(f, TDOUBLE, 1, n, nullptr, s.data.data(), &any, &status);
  char text[FLEN_VALUE] = {};
  fits_read_key(f, TSTRING, "BUNIT", text, nullptr, &status);
  s.bunit = text;
  fits_read_key(f, TSTRING, "CTYPE1", text, nullptr, &status);
  s.ctype = text;
  fits_read_key(f, TSTRING, "CUNIT1", text, nullptr, &status);
  s.cunit = text;
  fits_read_key(f, TSTRING, "SPECSYS", text, nullptr, &status);
  s.specsys = text;
  fits_read_key(f, TDOUBLE, "CRVAL1", &s.crval, nullptr, &status);
  fits_read_key(f, TDOUBLE, "CDELT1", &s.cdelt, nullptr, &status);
  fits_read_key(f, TDOUBLE, "CRPIX1", &s.crpix, nullptr, &status);
  EXPECT_EQ(status, 0);
  // RESTFRQ may be absent, so it has a status of its own: an error left in the shared one would
  // stop the header reads below.
  int missing = 0;
  fits_read_key(f, TDOUBLE, "RESTFRQ", &s.restfrq, nullptr, &missing);
  int keys = 0;
  fits_get_hdrspace(f, &keys, nullptr, &status);
  for (int k = 1; k <= keys; ++k) {
    char card[FLEN_CARD] = {};
    fits_read_record(f, k, card, &status);
    // A card is 80 characters with the keyword in the first 8, so the text starts at offset 8 and
    // holds at most 72.
    if (std::strncmp(card, "HISTORY ", 8) == 0) s.history.emplace_back(card + 8);
  }
  fits_close_file(f, &status);
  return s;
}

TEST(Fits, ReadBackMatchesTheCsvAndPassesFitsverify) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const auto r = run_ltespec(dir, with(co_run, {"--fits", "co.fits", "-o", "co.csv"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const auto csv = parse_spectrum(testsupport::read_file(dir / "co.csv"));
  const FitsSpectrum fits = read_fits((dir / "co.fits").string());
  ASSERT_EQ(fits.data.size(), csv.rows.size());
  ASSERT_EQ(fits.data.size(), 190u);
  EXPECT_EQ(fits.bunit, "K");
  EXPECT_EQ(fits.ctype, "FREQ");
  EXPECT_EQ(fits.cunit, "Hz");
  EXPECT_EQ(fits.specsys, "LSRK");
  EXPECT_EQ(fits.crpix, 1.0);
  EXPECT_DOUBLE_EQ(fits.cdelt, 1e5);
  // One line reaches into the band: RESTFRQ is its frequency.
  EXPECT_DOUBLE_EQ(fits.restfrq, 115.2712049e9);  // as co.lamda gives it
  // FITS pixels count from 1 and i from 0, hence the + 1.0: with CRPIX1 = 1, i = 0 falls on CRVAL1
  // and i = 10 lies 1 MHz above it. Brightnesses must match exactly, so the CSV has to carry
  // enough digits to give back the same double; frequencies may differ by 1e-12 GHz, which is 1
  // mHz.
  for (std::size_t i = 0; i < csv.rows.size(); ++i) {
    EXPECT_EQ(fits.data[i], csv.at(i, "tb_k")) << i;
    const double freq = fits.crval + (static_cast<double>(i) + 1.0 - fits.crpix) * fits.cdelt;
    EXPECT_NEAR(freq / 1e9, csv.rows[i][0], 1e-12) << i;
  }
  ASSERT_FALSE(fits.history.empty());
  std::string history;
  // A command longer than 72 characters runs over several cards, so they are joined before the
  // search; the wanted text may straddle two.
  for (const std::string& h : fits.history) history += h.substr(0, 72);
  EXPECT_NE(history.find("ltespec -N 1e16 -T 20 -w 1.5 --band 115.262:115.281"), std::string::npos)
      << history;

  // --rest sets RESTFRQ.
  ASSERT_EQ(run_ltespec(dir, with(co_run, {"--fits", "rest.fits", "--rest", "115.3"})).status, 0);
  EXPECT_DOUBLE_EQ(read_fits((dir / "rest.fits").string()).restfrq, 115.3e9);

  const std::string fitsverify = find_program("fitsverify");
  // Skipping returns from the test, so this stands after the checks that need no outside program.
  if (fitsverify.empty()) GTEST_SKIP() << "fitsverify is not installed";
  for (const char* name : {"co.fits", "rest.fits"}) {
    testsupport::Launch launch;
    launch.args = {"-q", name};
    launch.dir = dir.path();
    const auto v = testsupport::run(fitsverify, launch, "");
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    EXPECT_EQ(v.out.rfind("verification OK", 0), 0u) << v.out;
    // The quiet run gives the verdict by exit status and first words; only the full report is
    // searched for the count of warnings.
    testsupport::Launch full = launch;
    full.args = {name};
    const auto report = testsupport::run(fitsverify, full, "");
    EXPECT_NE(report.out.find("Verification found 0 warning(s) and 0 error(s)."), std::string::npos)
        << report.out;
  }
}

// A PNG decoded by cairo.
struct Png {
  std::string bytes;
  std::size_t at = 0;
  // Cairo's read callback must deliver exactly length bytes or fail, so a truncated file becomes
  // an error status on the surface. at never passes the size of bytes, which keeps the unsigned
  // subtraction from wrapping.
  static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
    auto* p = static_cast<Png*>(closure);
    if (p->bytes.size() - p->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, p->bytes.data() + p->at, length);
    p->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

TEST(Plot, PngAndPdfReadBack) {
  TempDir dir;
  copy_examples(dir, {"hfx.cat", "hfx_partition.txt", "hyperfine.toml"});
  const auto r = run_ltespec(dir, {"--model", "hyperfine.toml", "--plot", "s.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");  // no CSV unless asked for with -o
  Png png{testsupport::read_file(dir / "s.png")};
  cairo_surface_t* img = cairo_image_surface_create_from_png_stream(Png::read, &png);
  // Cairo returns an error surface rather than null, so the status has to be tested before the
  // size or pixels mean anything.
  ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(img), 1000);
  EXPECT_EQ(cairo_image_surface_get_height(img), 600);
  // Coloured ink (the curves) in the middle of the plot area, none in
  // the margins outside it.
  cairo_surface_flush(img);
  // Counts pixels in a rectangle whose right and bottom edges are excluded. Colour is the spread
  // between the strongest and weakest channel: (200, 30, 30) spreads 170 and counts, while black,
  // white and grey text or axes spread 0.
  const auto coloured = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    const unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::uint32_t px = 0;
        // Cairo stores a pixel as a 32-bit word in native byte order, so copying the word and
        // shifting works on either endianness. The stride is in bytes and may exceed 4 times the
        // width.
        std::memcpy(&px, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
        const int red = static_cast<int>((px >> 16) & 0xFF);
        const int green = static_cast<int>((px >> 8) & 0xFF);
        const int blue = static_cast<int>(px & 0xFF);
        if (std::max({red, green, blue}) - std::min({red, green, blue}) > 40) ++n;
      }
    return n;
  };
  EXPECT_GT(coloured(300, 150, 700, 520), 500);
  // The top and bottom 8 rows of the 600: a curve drawn past the plot area could reach them.
  EXPECT_EQ(coloured(0, 0, 1000, 8), 0);
  EXPECT_EQ(coloured(0, 592, 1000, 600), 0);
  cairo_surface_destroy(img);

  const std::string pdftotext = find_program("pdftotext");
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ASSERT_EQ(run_ltespec(dir, {"--model", "hyperfine.toml", "--plot", "s.pdf"}).status, 0);
  EXPECT_EQ(testsupport::read_file(dir / "s.pdf").rfind("%PDF-", 0), 0u);
  testsupport::Launch launch;
  launch.args = {"s.pdf", "-"};
  launch.dir = dir.path();
  const auto text = testsupport::run(pdftotext, launch, "");
  ASSERT_EQ(text.status, 0) << text.err;
  // pdftotext finds only real text, so labels drawn as outlines would fail here.
  for (const char* expected : {"Frequency (GHz, LSRK)", "TB (K)", "cold", "warm", "sum"})
    EXPECT_NE(text.out.find(expected), std::string::npos) << expected << " not in\n" << text.out;
}

// The model is computed on the channels of an observed spectrum: a CSV
// file in either order, or a FITS file in LSRK (any other frame is
// refused).
TEST(Observed, TheModelTakesTheObservedChannels) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  // The band run's channels, written descending with a noise column.
  const auto band = parse_spectrum(run_ltespec(dir, co_run).out);
  ASSERT_EQ(band.rows.size(), 190u);
  std::string obs = "index,tb_k,freq_ghz\n";
  // Tests i before decrementing it, so the body runs from 189 down to 0 and the unsigned index
  // never wraps inside it.
  for (std::size_t i = band.rows.size(); i-- > 0;) {
    char line[128];
    // Halving the brightness makes the file differ from the model, so echoing the observed values
    // would fail below. Seven decimals of a GHz are 100 Hz, a thousandth of a channel.
    std::snprintf(line, sizeof line, "%zu,%.4f,%.7f\n", i, 0.5 * band.at(i, "tb_k"),
                  band.rows[i][0]);
    obs += line;
  }
  testsupport::write_file(dir / "obs.csv", obs);
  // Without its last five entries co_run keeps only -N, -T and -w, so the channels can come only
  // from the observed file. That file's name is then second from the end, where the later steps
  // replace it.
  std::vector<std::string> args(co_run.begin(), co_run.end() - 5);
  args.insert(args.end(), {"--observed", "obs.csv", "co.lamda"});
  const auto on_csv = run_ltespec(dir, args);
  ASSERT_EQ(on_csv.status, 0) << on_csv.err;
  const auto model = parse_spectrum(on_csv.out);
  ASSERT_EQ(model.rows.size(), band.rows.size());
  double peak = 0;
  for (const double t : band.values("tb_k")) peak = std::max(peak, t);
  for (std::size_t i = 0; i < model.rows.size(); ++i) {
    // The rows come out ascending although the file was descending. The brightness tolerance
    // scales with the peak because the line's wings are close to zero.
    EXPECT_NEAR(model.rows[i][0], band.rows[i][0], 1e-9) << i;
    EXPECT_NEAR(model.at(i, "tb_k"), band.at(i, "tb_k"), 1e-6 * peak) << i;
  }
  // A FITS spectrum: the model's own, read back as observed.
  ASSERT_EQ(run_ltespec(dir, with(co_run, {"--fits", "obs.fits"})).status, 0);
  args.end()[-2] = "obs.fits";
  const auto on_fits = run_ltespec(dir, args);
  ASSERT_EQ(on_fits.status, 0) << on_fits.err;
  // Stricter than the CSV case: the grid read from FITS must give the very same output text as the
  // band run.
  EXPECT_EQ(on_fits.out, run_ltespec(dir, co_run).out);
  // Drawn over it.
  auto plotted = args;
  // Appended to a copy, since args must keep the file name second from the end.
  plotted.insert(plotted.end(), {"--plot", "over.png"});
  EXPECT_EQ(run_ltespec(dir, plotted).status, 0);

  // Another frame is refused.
  fitsfile* f = nullptr;
  int status = 0;
  fits_open_diskfile(&f, (dir / "obs.fits").c_str(), READWRITE, &status);
  char topo[] = "TOPOCENT";
  fits_update_key(f, TSTRING, "SPECSYS", topo, nullptr, &status);
  // Closing writes the changed header to disk, so it must come before the program reads the file
  // again.
  fits_close_file(f, &status);
  ASSERT_EQ(status, 0);
  const auto refused = run_ltespec(dir, args);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "ltespec: obs.fits: SPECSYS is 'TOPOCENT': the frequencies must be in the LSRK frame\n");

  // CSV files that cannot give channels.
  const struct {
    std::string text;
    std::string err;
  } bad[] = {
      {"freq,tb\n1,2\n",
       "ltespec: bad.csv:1: the header row must name the columns freq_ghz (or v_kms) and tb_k\n"},
      {"freq_ghz,tb_k\n100,1\n", "ltespec: bad.csv:2: a spectrum needs at least two channels\n"},
      {"freq_ghz,tb_k\n100,1\n100.001,x\n", "ltespec: bad.csv:3: tb_k \"x\" is not a number\n"},
      {"freq_ghz,tb_k\n100,1\n100.001,1\n100.0025,1\n100.003,1\n",
       "ltespec: bad.csv:4: the channels are not equally spaced: each must lie one channel width "
       "from the last, to 1 % of it or to the precision of the frequencies' digits\n"},
  };
  // Each message names the row at fault, counting the header as row 1. In the last case the steps
  // are 0.001 and then 0.0015 GHz, half a channel too far where 1 % is allowed, so row 4 is
  // reported.
  for (const auto& k : bad) {
    testsupport::write_file(dir / "bad.csv", k.text);
    args.end()[-2] = "bad.csv";
    const auto b = run_ltespec(dir, args);
    EXPECT_EQ(b.status, 1) << k.text;
    EXPECT_EQ(b.err, k.err);
  }
}

}  // namespace
