// Observed spectra as users hold them: CSV files with a byte-order mark,
// comments and NaN; frequencies written to fewer digits than the channel
// width needs; FITS files whose axis is logarithmic, whose unit is not a
// brightness temperature, whose CUNIT is in capitals, or whose axis is
// longer than any run may hold.
#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ltespec_test_support.hpp"

namespace {

using ltespec_test::copy_examples;
using ltespec_test::parse_spectrum;
using ltespec_test::run_ltespec;
using testsupport::TempDir;

const std::vector<std::string> co = {"-N", "1e16", "-T", "20", "-w", "1.5", "co.lamda"};

testsupport::ProcessResult run_on(const TempDir& dir, const std::string& observed) {
  std::vector<std::string> args = co;
  args.insert(args.end(), {"--observed", observed});
  return run_ltespec(dir, args);
}

// Rows "FREQ,TB" of `n` channels from 115.27 GHz in steps of 0.1 MHz.
std::string rows(int n, const char* blank_tb = nullptr) {
  std::string text;
  for (int k = 0; k < n; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "%.4f,%s\n", 115.27 + 1e-4 * k,
                  blank_tb && k == 2 ? blank_tb : "0.5");
    text += line;
  }
  return text;
}

// One rule for every CSV file a program reads: a UTF-8 byte-order mark is
// not part of the first name, a line whose first character other than a
// blank is '#' is a comment wherever it stands, a field may be quoted, and
// a value that is empty or NaN (in any case) is a blank.
TEST(ObservedCsv, TheOneCsvRule) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const struct {
    std::string text;
    std::string err;  // empty: read, 10 channels
  } cases[] = {
      {"freq_ghz,tb_k\n" + rows(10), ""},
      {"\xEF\xBB\xBF" "freq_ghz,tb_k\n" + rows(10), ""},
      {"\xEF\xBB\xBF" "# from the telescope\nfreq_ghz,tb_k\n" + rows(10), ""},
      {"# from the telescope\n  # reduced\nfreq_ghz,tb_k\n" + rows(5) + "# a gap\n" +
           rows(10).substr(rows(5).size()),
       ""},
      {"\"freq_ghz\",\"tb_k\"\r\n" + rows(10), ""},
      {"freq_ghz,tb_k\n" + rows(10, "NaN"), ""},
      {"freq_ghz,tb_k\n" + rows(10, "nan"), ""},
      {"freq_ghz,tb_k\n" + rows(10, ""), ""},
      {"freq_ghz,tb_k\n" + rows(10, "\"NaN\""), ""},
      {"freq_ghz,tb_k\nNaN,1\n" + rows(10),
       "ltespec: obs.csv:2: freq_ghz \"NaN\" is not a frequency above 0\n"},
      {"freq_ghz,tb_k\n" + rows(10, "inf"), "ltespec: obs.csv:4: tb_k \"inf\" is not a number\n"},
      {"freq_ghz,tb_k\n" + rows(10, "\"1"),
       "ltespec: obs.csv:4: a quoted field is not closed on its line\n"},
  };
  for (const auto& k : cases) {
    testsupport::write_file(dir / "obs.csv", k.text);
    const auto r = run_on(dir, "obs.csv");
    if (k.err.empty()) {
      EXPECT_EQ(r.status, 0) << k.text << r.err;
      const auto s = parse_spectrum(r.out);
      ASSERT_EQ(s.rows.size(), 10u) << k.text;
      EXPECT_NEAR(s.rows[0][0], 115.27, 1e-12) << k.text;
    } else {
      EXPECT_EQ(r.status, 1) << k.text;
      EXPECT_EQ(r.err, k.err) << k.text;
    }
  }
}

// Channels of 30.5 kHz written to 1 kHz (6 decimals in GHz) lie off an
// even axis by up to half a kHz, 1.6 % of a channel: the digits allow it,
// and the axis is the one the first and last channel give.  A file whose
// digits show an uneven axis is still refused.
TEST(ObservedCsv, SpacingIsJudgedAgainstThePrecisionOfTheDigits) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  std::string text = "freq_ghz,tb_k\n";
  const int n = 64;
  for (int k = 0; k < n; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "%.6f,0\n", 115.25 + 30.5e-6 * k);
    text += line;
  }
  testsupport::write_file(dir / "obs.csv", text);
  const auto r = run_on(dir, "obs.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = parse_spectrum(r.out);
  ASSERT_EQ(s.rows.size(), static_cast<std::size_t>(n));
  const double step = (s.rows.back()[0] - s.rows.front()[0]) / (n - 1);
  EXPECT_NEAR(step, 30.5e-6, 1e-6 / (n - 1));
  // Off by two of its last digits where one is all rounding gives.
  text = "freq_ghz,tb_k\n115.250000,0\n115.250031,0\n115.250063,0\n115.250092,0\n";
  testsupport::write_file(dir / "obs.csv", text);
  const auto uneven = run_on(dir, "obs.csv");
  EXPECT_EQ(uneven.status, 1);
  EXPECT_NE(uneven.err.find("obs.csv:4: the channels are not equally spaced"), std::string::npos)
      << uneven.err;
}

// Sets keyword `key` of the FITS file `path` to `value` (nullptr: deletes it).
void set_key(const std::filesystem::path& path, const char* key, const char* value) {
  fitsfile* f = nullptr;
  int status = 0;
  fits_open_diskfile(&f, path.c_str(), READWRITE, &status);
  if (value) {
    std::string v = value;
    fits_update_key(f, TSTRING, key, v.data(), nullptr, &status);
  } else {
    fits_delete_key(f, key, &status);
  }
  fits_close_file(f, &status);
  ASSERT_EQ(status, 0) << key;
}

// FITS: the axis read as its CTYPE says (one not linear in frequency or
// velocity, nor logarithmic, refused), the values as a brightness
// temperature (BUNIT K, or none; Jy/beam only with a beam), CUNIT's Hz
// in any case.  (Velocity and logarithmic axes: velocity_axis_test.cpp.)
TEST(ObservedFits, AxisTypeUnitsAndBrightness) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  std::vector<std::string> args = co;
  args.insert(args.end(), {"--band", "115.265:115.278", "--channel", "0.1"});
  const auto on_band = run_ltespec(dir, args);
  ASSERT_EQ(on_band.status, 0) << on_band.err;
  args.insert(args.end(), {"--fits", "model.fits"});
  ASSERT_EQ(run_ltespec(dir, args).status, 0);
  const std::string model = testsupport::read_file(dir / "model.fits");
  const struct {
    const char* key;
    const char* value;
    std::string err;  // empty: read as the band's own channels
  } cases[] = {
      {"CUNIT1", "Hz", ""},
      {"CUNIT1", "HZ", ""},
      {"CUNIT1", "hz", ""},
      {"BUNIT", "K", ""},
      {"BUNIT", nullptr, ""},
      {"CTYPE1", "FREQ-F2W",
       "ltespec: obs.fits: CTYPE1 is 'FREQ-F2W': the spectral axis must be linear in frequency "
       "or velocity ('FREQ', 'VRAD', 'VOPT') or logarithmic in frequency ('FREQ-LOG')\n"},
      {"BUNIT", "Jy/beam",
       "ltespec: obs.fits: BUNIT is 'Jy/beam': turning Jy/beam into K needs the beam (--beam or "
       "--dish)\n"},
      {"BUNIT", "mJy/beam",
       "ltespec: obs.fits: BUNIT is 'mJy/beam': the observed spectrum must be a brightness "
       "temperature in K or a flux density in Jy/beam\n"},
      {"CUNIT1", "mhz", "ltespec: obs.fits: CUNIT1 is 'mhz', not a unit of frequency\n"},
  };
  for (const auto& k : cases) {
    testsupport::write_file(dir / "obs.fits", model);
    set_key(dir / "obs.fits", k.key, k.value);
    const auto r = run_on(dir, "obs.fits");
    const std::string what = std::string(k.key) + " = " + (k.value ? k.value : "(none)");
    if (k.err.empty()) {
      EXPECT_EQ(r.status, 0) << what << "\n" << r.err;
      EXPECT_EQ(r.out, on_band.out) << what;
    } else {
      EXPECT_EQ(r.status, 1) << what;
      EXPECT_EQ(r.err, k.err) << what;
    }
  }
}

// A FITS axis of more channels than a run holds (10^8, as --band) is
// refused from its header, before its data are read.
TEST(ObservedFits, AnAxisBeyondTheChannelLimitIsRefused) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  std::string header;
  const auto card = [&](const std::string& text) {
    header += text;
    header.append(80 - text.size(), ' ');
  };
  card("SIMPLE  =                    T");
  card("BITPIX  =                  -64");
  card("NAXIS   =                    1");
  card("NAXIS1  =            100000001");
  card("BUNIT   = 'K       '");
  card("CTYPE1  = 'FREQ    '");
  card("CUNIT1  = 'Hz      '");
  card("CRVAL1  =         100000000000.");
  card("CDELT1  =                  10.");
  card("CRPIX1  =                   1.");
  card("SPECSYS = 'LSRK    '");
  card("END");
  header.append(2880 - header.size(), ' ');
  testsupport::write_file(dir / "long.fits", header);
  const auto r = run_on(dir, "long.fits");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "ltespec: long.fits: the frequency axis has 100000001 channels, more than a spectrum "
            "holds (10^8)\n");
}

}  // namespace
