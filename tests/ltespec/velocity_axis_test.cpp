// Spectra in the observer's terms: bands given in velocity about a rest
// frequency (channels equal in velocity in each convention), the v_kms
// column, observed spectra on velocity and logarithmic axes or in Jy/beam,
// brightness as T_A* and as Jy per beam, the FITS axis a WCS reader
// follows back to the channels' frequencies, and the plot against
// velocity with the frequency on its top scale.
#include <cairo.h>
#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lte/velocity.hpp"
#include "ltespec/axis.hpp"
#include "ltespec/observed.hpp"
#include "ltespec/spectral_axis.hpp"
#include "ltespec_test_support.hpp"

namespace {

using lte::VelocityConvention;
using ltespec_test::close;
using ltespec_test::copy_examples;
using ltespec_test::find_program;
using ltespec_test::parse_spectrum;
using ltespec_test::run_ltespec;
using testsupport::TempDir;

constexpr double c_kms = 299792.458;
constexpr double co_rest_ghz = 115.2712018;

const std::vector<std::string> co = {"-N", "1e16", "-T", "20", "-w", "1.5", "co.lamda"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A band in velocity: every edge and centre of its channels is the
// frequency of its velocity in the convention, the grid ascending in
// frequency (descending in velocity); equal widths in frequency for the
// radio convention only.  And hand values: where each convention puts a
// velocity of a simple fraction of c.
TEST(VelocityBand, EachChannelsVelocityAndFrequencyInEachConvention) {
  const struct {
    VelocityConvention convention;
    double vmin, vmax, dv;
    std::size_t n;
  } bands[] = {
      {VelocityConvention::radio, -20, 30, 0.5, 100},
      {VelocityConvention::optical, -20, 30, 0.5, 100},
      {VelocityConvention::relativistic, -20, 30, 0.5, 100},
      {VelocityConvention::optical, -1e5, 2e5, 7e3, 43},  // ceil: the last reaches past VMAX
      {VelocityConvention::relativistic, -2.5e5, 2.5e5, 1e4, 50},
  };
  const double rest = co_rest_ghz * 1e9;
  for (const auto& b : bands) {
    const std::string name(lte::convention_name(b.convention));
    lte::ChannelGrid grid;
    std::string error;
    ASSERT_TRUE(ltespec::velocity_channels(b.vmin, b.vmax, b.dv, rest, b.convention, grid, error))
        << name << ": " << error;
    ASSERT_EQ(grid.count, b.n) << name;
    EXPECT_EQ(grid.uniform(), b.convention == VelocityConvention::radio) << name;
    for (std::size_t i = 0; i < grid.count; ++i) {
      const double v_low = b.vmin + b.dv * static_cast<double>(b.n - i);  // at the low frequency
      const double tolerance = 1e-9 * (1.0 + std::fabs(v_low));
      EXPECT_NEAR(lte::velocity_kms(b.convention, grid.edge(i), rest), v_low, tolerance)
          << name << " edge " << i;
      EXPECT_LT(grid.edge(i), grid.edge(i + 1)) << name << " " << i;
      const double v = ltespec::velocity_channel_centre(b.vmin, b.dv, grid.count, i);
      EXPECT_NEAR(v, v_low - 0.5 * b.dv, tolerance) << name;
      EXPECT_NEAR(lte::velocity_kms(b.convention, grid.centre(i), rest), v, tolerance)
          << name << " centre " << i;
    }
  }

  // nu0 = 100 GHz: radio 0.1 c -> 90 GHz, optical 0.25 c -> 80 GHz,
  // relativistic 0.6 c -> 50 GHz.
  const struct {
    VelocityConvention convention;
    double beta;
    double ghz;
  } hand[] = {{VelocityConvention::radio, 0.1, 90},
              {VelocityConvention::optical, 0.25, 80},
              {VelocityConvention::relativistic, 0.6, 50},
              {VelocityConvention::optical, -0.5, 200},
              {VelocityConvention::relativistic, -0.6, 200}};
  for (const auto& h : hand) {
    const double v = h.beta * c_kms;
    lte::ChannelGrid one;
    std::string error;
    ASSERT_TRUE(ltespec::velocity_channels(v - 0.5, v + 0.5, 1.0, 100e9, h.convention, one, error));
    ASSERT_EQ(one.count, 1u);
    EXPECT_TRUE(close(one.centre(0), h.ghz * 1e9, 1e-12))
        << lte::convention_name(h.convention) << " " << h.beta;
  }

  // Edges no frequency answers.
  lte::ChannelGrid grid;
  std::string error;
  EXPECT_FALSE(ltespec::velocity_channels(-1e5, 3e5, 1e4, rest, VelocityConvention::radio, grid,
                                          error));
  EXPECT_EQ(error,
            "no frequency answers the velocity band's edges in the radio convention: |v| must be "
            "below c (299792.458 km/s)");
  EXPECT_FALSE(ltespec::velocity_channels(-3e5, 0, 1e4, rest, VelocityConvention::optical, grid,
                                          error));
}

// The program on a band in velocity: v_kms as the band was written (the
// rows ascending in frequency), the line where --vlsr puts it, and the
// same spectrum as the band in frequency for the radio convention.
TEST(VelocityBand, TheProgramsColumnsAndTheLine) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  for (const char* convention : {"radio", "optical", "relativistic"}) {
    const auto r = run_ltespec(
        dir, with(co, {"--vlsr", "5", "--rest", "115.2712018", "--vband", "-10:20", "--vchannel",
                       "0.25", "--velocity", convention}));
    ASSERT_EQ(r.status, 0) << convention << r.err;
    const auto s = parse_spectrum(r.out);
    EXPECT_EQ(s.header, (std::vector<std::string>{"freq_ghz", "v_kms", "tb_k", "tau_CO"}));
    ASSERT_EQ(s.rows.size(), 120u);
    std::size_t brightest = 0;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
      EXPECT_EQ(s.at(i, "v_kms"), -10.0 + 0.25 * (static_cast<double>(119 - i) + 0.5)) << i;
      if (s.at(i, "tb_k") > s.at(brightest, "tb_k")) brightest = i;
    }
    // The line at 5 km/s: between the channels centred at 4.875 and 5.125.
    EXPECT_NEAR(s.at(brightest, "v_kms"), 5.0, 0.125 + 1e-12) << convention;
  }
  // Radio: the band in frequency whose edges are those velocities.
  const double per_kms = co_rest_ghz / c_kms;
  char band[96];
  std::snprintf(band, sizeof band, "%.17g:%.17g", co_rest_ghz * (1.0 - 20.0 / c_kms),
                co_rest_ghz * (1.0 + 10.0 / c_kms));
  char channel[32];
  std::snprintf(channel, sizeof channel, "%.17g", 0.25 * per_kms * 1e3);
  const auto by_freq = parse_spectrum(
      run_ltespec(dir, with(co, {"--vlsr", "5", "--band", band, "--channel", channel})).out);
  const auto by_v = parse_spectrum(
      run_ltespec(dir, with(co, {"--vlsr", "5", "--rest", "115.2712018", "--vband", "-10:20",
                                 "--vchannel", "0.25"}))
          .out);
  ASSERT_EQ(by_freq.rows.size(), by_v.rows.size());
  for (std::size_t i = 0; i < by_v.rows.size(); ++i) {
    EXPECT_TRUE(close(by_v.rows[i][0], by_freq.rows[i][0], 1e-14)) << i;
    EXPECT_NEAR(by_v.at(i, "tb_k"), by_freq.at(i, "tb_k"), 1e-9) << i;
  }
}

// The columns a run adds: v_kms whenever a rest frequency is known (given,
// or the one line in the band), ta_k with a main-beam efficiency, s_jy_beam
// with a beam.
TEST(Columns, PresentWhenTheirQuantityIsKnown) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const std::vector<std::string> one_line = {"--band", "115.26:115.28", "--channel", "1"};
  const std::vector<std::string> two_lines = {"--band", "115:231", "--channel", "100"};
  const std::vector<std::string> no_line = {"--band", "100:101", "--channel", "100"};
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> header;
  } cases[] = {
      {one_line, {"freq_ghz", "v_kms", "tb_k", "tau_CO"}},
      {two_lines, {"freq_ghz", "tb_k", "tau_CO"}},
      {no_line, {"freq_ghz", "tb_k", "tau_CO"}},
      {with(two_lines, {"--rest", "230.538"}), {"freq_ghz", "v_kms", "tb_k", "tau_CO"}},
      {with(two_lines, {"--eta-mb", "0.8"}), {"freq_ghz", "tb_k", "ta_k", "tau_CO"}},
      {with(two_lines, {"--beam", "20"}), {"freq_ghz", "tb_k", "s_jy_beam", "tau_CO"}},
      {with(one_line, {"--dish", "30", "--eta-mb", "1"}),
       {"freq_ghz", "v_kms", "tb_k", "ta_k", "s_jy_beam", "tau_CO"}},
  };
  for (const auto& k : cases) {
    const auto r = run_ltespec(dir, with(co, k.args));
    ASSERT_EQ(r.status, 0) << k.args[1] << r.err;
    const auto s = parse_spectrum(r.out);
    EXPECT_EQ(s.header, k.header) << k.args[1] << " " << k.args.back();
  }
  // v_kms from the one line: the radio velocity about its own rest
  // frequency (115.2712049 GHz in co.lamda).
  const auto s = parse_spectrum(run_ltespec(dir, with(co, one_line)).out);
  for (std::size_t i = 0; i < s.rows.size(); ++i)
    EXPECT_NEAR(s.at(i, "v_kms"), c_kms * (1.0 - s.rows[i][0] / 115.2712049), 1e-6) << i;

  // T_A* = eta T_mb, and S = 2 k nu^2 Omega T / c^2: 4.348982498271201 Jy
  // per K for a 20" beam at 115.2712018 GHz (k, c exact; Omega = pi
  // theta^2 / (4 ln 2)).
  const auto b = run_ltespec(dir, with(co, {"--rest", "115.2712018", "--vband", "-0.5:0.5",
                                            "--vchannel", "1", "--beam", "20", "--eta-mb",
                                            "0.7"}));
  ASSERT_EQ(b.status, 0) << b.err;
  const auto one = parse_spectrum(b.out);
  ASSERT_EQ(one.rows.size(), 1u);
  const double t = one.at(0, "tb_k");
  EXPECT_GT(t, 1.0);
  EXPECT_TRUE(close(one.at(0, "s_jy_beam"), 4.348982498271201 * t, 1e-13));
  EXPECT_TRUE(close(one.at(0, "ta_k"), 0.7 * t, 1e-15));
}

// Mistakes in the axis options: one line, status 2, nothing written.
TEST(VelocityBand, UsageErrors) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const std::vector<std::string> rest = {"--rest", "115.2712018"};
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--vband", "-5:5", "--vchannel", "1"},
       "--vband needs the rest frequency of the velocities (--rest)"},
      {with(rest, {"--vband", "-5:5"}), "no channel width given (--vchannel)"},
      {with(rest, {"--vchannel", "1", "--band", "115:116"}),
       "--vband/--vchannel and --band/--channel exclude each other: the axis is in velocity or "
       "in frequency"},
      {with(rest, {"--vband", "-5:5", "--vchannel", "1", "--channel", "1"}),
       "--vband/--vchannel and --band/--channel exclude each other: the axis is in velocity or "
       "in frequency"},
      {with(rest, {"--vband", "-5:5", "--vchannel", "1", "--observed", "x.csv"}),
       "--observed gives the channels: no --vband or --vchannel with it"},
      {with(rest, {"--vband", "5:-5", "--vchannel", "1"}),
       "--vband: the velocity band VMIN:VMAX must have VMIN < VMAX, not \"5:-5\""},
      {with(rest, {"--vband", "5", "--vchannel", "1"}),
       "--vband: the velocity band is VMIN:VMAX in km/s, two numbers, not \"5\""},
      {with(rest, {"--vband", "-5:5", "--vchannel", "1", "--xaxis", "wavelength"}),
       "--xaxis: the plot's axis is velocity or frequency, not \"wavelength\""},
      {{"--band", "115:116", "--channel", "1", "--eta-mb", "1.2"},
       "--eta-mb: the main-beam efficiency must be at most 1"},
      {with(rest, {"--vband", "-4e5:0", "--vchannel", "1e4"}),
       "no frequency answers the velocity band's edges in the radio convention: |v| must be "
       "below c (299792.458 km/s)"},
      // No rest frequency for the plot: two lines in the band.
      {{"--band", "115:231", "--channel", "100", "--xaxis", "velocity", "--plot", "p.png"},
       "--xaxis velocity: no rest frequency for the velocities: give it with --rest (more than "
       "one line reaches into the band, or none)"},
  };
  for (const auto& k : cases) {
    const auto r = run_ltespec(dir, with(co, k.args));
    EXPECT_EQ(r.status, 2) << k.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ltespec: " + k.err + ". Try 'ltespec --help'.\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "p.png"));
}

// A one-dimensional FITS spectrum written with CFITSIO: `n` channels of
// `ctype` from `crval` by `cdelt` (CUNIT1 `cunit`), values 1, 2, ..., n.
void write_spectrum(const std::filesystem::path& path, const char* ctype, const char* cunit,
                    double crval, double cdelt, long n, const char* bunit, double restfrq) {
  std::filesystem::remove(path);
  fitsfile* f = nullptr;
  int status = 0;
  fits_create_diskfile(&f, path.c_str(), &status);
  long naxes[1] = {n};
  fits_create_img(f, DOUBLE_IMG, 1, naxes, &status);
  double crpix = 1.0;
  std::string type = ctype, unit = cunit, lsrk = "LSRK", b = bunit ? bunit : "";
  fits_write_key(f, TSTRING, "CTYPE1", type.data(), nullptr, &status);
  if (!unit.empty()) fits_write_key(f, TSTRING, "CUNIT1", unit.data(), nullptr, &status);
  fits_write_key(f, TDOUBLE, "CRVAL1", &crval, nullptr, &status);
  fits_write_key(f, TDOUBLE, "CDELT1", &cdelt, nullptr, &status);
  fits_write_key(f, TDOUBLE, "CRPIX1", &crpix, nullptr, &status);
  fits_write_key(f, TSTRING, "SPECSYS", lsrk.data(), nullptr, &status);
  if (bunit) fits_write_key(f, TSTRING, "BUNIT", b.data(), nullptr, &status);
  if (restfrq > 0) fits_write_key(f, TDOUBLE, "RESTFRQ", &restfrq, nullptr, &status);
  std::vector<double> values(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k + 1);
  fits_write_img(f, TDOUBLE, 1, n, values.data(), &status);
  fits_close_file(f, &status);
  ASSERT_EQ(status, 0) << path;
}

// Observed FITS spectra on velocity and logarithmic axes: each pixel's
// frequency as the WCS of its CTYPE gives it (the channels ascending in
// frequency, their values with them), and the edges half a pixel away.
TEST(ObservedAxes, VelocityAndLogarithmicFitsAxes) {
  TempDir dir;
  const double rest = co_rest_ghz * 1e9;
  const long n = 40;
  const struct {
    const char* ctype;
    const char* cunit;
    double crval, cdelt;
    // The frequency of the (fractional) pixel p.
    double (*freq)(double p, double crval, double cdelt);
    bool uniform;
    const char* fits_ctype;
  } cases[] = {
      {"VRAD", "m/s", -5000, 250,
       [](double p, double v0, double dv) {
         return co_rest_ghz * 1e9 * (1.0 - (v0 + (p - 1) * dv) / 1e3 / c_kms);
       },
       true, "FREQ"},
      {"VRAD", "km/s", 5, -0.25,
       [](double p, double v0, double dv) {
         return co_rest_ghz * 1e9 * (1.0 - (v0 + (p - 1) * dv) / c_kms);
       },
       true, "FREQ"},
      {"VOPT", "", -5000, 250,
       [](double p, double v0, double dv) {
         return co_rest_ghz * 1e9 / (1.0 + (v0 + (p - 1) * dv) / 1e3 / c_kms);
       },
       false, "FREQ-W2F"},
      {"FREQ-LOG", "Hz", 115.26e9, 1e6,
       [](double p, double f0, double df) { return f0 * std::exp((p - 1) * df / f0); }, false,
       "FREQ-LOG"},
      {"FREQ", "GHz", 115.28, -0.0005,
       [](double p, double f0, double df) { return (f0 + (p - 1) * df) * 1e9; }, true, "FREQ"},
  };
  for (const auto& k : cases) {
    const auto path = dir / "axis.fits";
    write_spectrum(path, k.ctype, k.cunit, k.crval, k.cdelt, n, "K", rest);
    ltespec::Observed obs;
    std::string message;
    ASSERT_EQ(ltespec::read_observed(path.string(), obs, message), ltespec::ObservedStatus::read)
        << k.ctype << ": " << message;
    ASSERT_EQ(obs.grid.count, static_cast<std::size_t>(n));
    EXPECT_EQ(obs.grid.uniform(), k.uniform) << k.ctype;
    EXPECT_EQ(obs.axis.ctype, k.fits_ctype) << k.ctype;
    ASSERT_TRUE(obs.rest_hz);
    EXPECT_EQ(*obs.rest_hz, rest);
    const bool descending = k.freq(2, k.crval, k.cdelt) < k.freq(1, k.crval, k.cdelt);
    for (std::size_t i = 0; i < obs.grid.count; ++i) {
      const double p = descending ? static_cast<double>(n) - static_cast<double>(i)
                                  : static_cast<double>(i) + 1.0;
      EXPECT_TRUE(close(obs.grid.centre(i), k.freq(p, k.crval, k.cdelt), 1e-13))
          << k.ctype << " " << i;
      const double low = descending ? p + 0.5 : p - 0.5;
      EXPECT_TRUE(close(obs.grid.edge(i), k.freq(low, k.crval, k.cdelt), 1e-13))
          << k.ctype << " edge " << i;
      EXPECT_EQ(obs.tb_k[i], p) << k.ctype << " " << i;
    }
  }

  // A velocity axis needs its rest frequency; other algorithms are refused.
  const struct {
    const char* ctype;
    const char* cunit;
    double restfrq;
    std::string err;
  } refused[] = {
      {"VRAD", "m/s", 0,
       "a velocity axis needs the rest frequency of its velocities (RESTFRQ or RESTFREQ, Hz)"},
      {"VOPT", "Hz", rest, "CUNIT1 is 'Hz', not a unit of velocity"},
      {"VRAD-F2W", "m/s", rest,
       "CTYPE1 is 'VRAD-F2W': the spectral axis must be linear in frequency or velocity "
       "('FREQ', 'VRAD', 'VOPT') or logarithmic in frequency ('FREQ-LOG')"},
      {"VELO-LSR", "m/s", rest,
       "axis 1 (VELO-LSR) has 40 pixels: a spectrum has one spectral axis (FREQ, FREQ-LOG, VRAD "
       "or VOPT), the others of one pixel"},
  };
  for (const auto& k : refused) {
    const auto path = dir / "bad.fits";
    write_spectrum(path, k.ctype, k.cunit, 0, 250, n, "K", k.restfrq);
    ltespec::Observed obs;
    std::string message;
    EXPECT_EQ(ltespec::read_observed(path.string(), obs, message),
              ltespec::ObservedStatus::refused)
        << k.ctype;
    EXPECT_EQ(message, path.string() + ": " + k.err);
  }
}

// The values of an observed FITS spectrum: K as brightness (T_A* with a
// main-beam efficiency, turned into T_mb), Jy/beam turned into K with the
// beam (else refused), any other unit refused.
TEST(ObservedAxes, BrightnessUnits) {
  TempDir dir;
  const double rest = co_rest_ghz * 1e9;
  ltespec::ObservedUnits beam;
  beam.beam.fwhm_arcsec = 20;
  ltespec::ObservedUnits efficiency;
  efficiency.eta_mb = 0.8;
  const struct {
    const char* bunit;
    ltespec::ObservedUnits units;
    double per_value;  // K for each unit of the file; 0: refused
    std::string err;
  } cases[] = {
      {"K", {}, 1.0, ""},
      {nullptr, {}, 1.0, ""},
      {"K", efficiency, 1.0 / 0.8, ""},
      {"Jy/beam", beam, 1.0 / 4.348982498271201, ""},
      {"JY/BEAM", beam, 1.0 / 4.348982498271201, ""},
      {"Jy/beam", efficiency, 0,
       "BUNIT is 'Jy/beam': turning Jy/beam into K needs the beam (--beam or --dish)"},
      {"Jy", beam, 0,
       "BUNIT is 'Jy': the observed spectrum must be a brightness temperature in K or a flux "
       "density in Jy/beam"},
      {"mK", {}, 0,
       "BUNIT is 'mK': the observed spectrum must be a brightness temperature in K or a flux "
       "density in Jy/beam"},
  };
  for (const auto& k : cases) {
    const auto path = dir / "units.fits";
    // Two channels 1 m/s apart about 0: both within 1e-8 of the rest frequency.
    write_spectrum(path, "VRAD", "m/s", -0.5, 1, 2, k.bunit, rest);
    ltespec::Observed obs;
    std::string message;
    const auto status = ltespec::read_observed(path.string(), obs, message, k.units);
    const std::string what = k.bunit ? k.bunit : "(none)";
    if (k.per_value == 0) {
      EXPECT_EQ(status, ltespec::ObservedStatus::refused) << what;
      EXPECT_EQ(message, path.string() + ": " + k.err);
      continue;
    }
    ASSERT_EQ(status, ltespec::ObservedStatus::read) << what << ": " << message;
    // Ascending in frequency: the pixel of the higher velocity first.
    EXPECT_TRUE(close(obs.tb_k[0], 2.0 * k.per_value, 1e-8)) << what;
    EXPECT_TRUE(close(obs.tb_k[1], 1.0 * k.per_value, 1e-8)) << what;
  }
}

// An observed CSV in velocity: v_kms about --rest in the run's
// convention; without --rest it is refused.  The run on a FITS file in
// VRAD takes the file's RESTFRQ for its v_kms column.
TEST(ObservedAxes, VelocityCsvAndTheRunOnAVelocityFits) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  std::string csv = "v_kms,tb_k\n";
  for (int k = 0; k < 20; ++k) csv += std::to_string(-5.0 + 0.5 * k) + ",0.1\n";
  testsupport::write_file(dir / "v.csv", csv);
  for (const char* convention : {"radio", "optical", "relativistic"}) {
    const auto r = run_ltespec(dir, with(co, {"--observed", "v.csv", "--rest", "115.2712018",
                                              "--velocity", convention}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto s = parse_spectrum(r.out);
    ASSERT_EQ(s.rows.size(), 20u);
    lte::VelocityConvention conv{};
    ASSERT_TRUE(lte::convention_from_name(convention, conv));
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
      const double v = -5.0 + 0.5 * static_cast<double>(19 - i);
      EXPECT_TRUE(close(s.rows[i][0], lte::shifted_frequency(conv, v, co_rest_ghz * 1e9) / 1e9,
                        1e-15))
          << convention << " " << i;
      EXPECT_NEAR(s.at(i, "v_kms"), v, 1e-9) << convention << " " << i;
    }
  }
  const auto no_rest = run_ltespec(dir, with(co, {"--observed", "v.csv"}));
  EXPECT_EQ(no_rest.status, 1);
  EXPECT_EQ(no_rest.err,
            "ltespec: v.csv:1: a column v_kms needs the rest frequency of its velocities (--rest)\n");

  write_spectrum(dir / "vrad.fits", "VRAD", "km/s", -5, 0.5, 20, "K", co_rest_ghz * 1e9);
  const auto on_fits = run_ltespec(dir, with(co, {"--observed", "vrad.fits"}));
  ASSERT_EQ(on_fits.status, 0) << on_fits.err;
  const auto s = parse_spectrum(on_fits.out);
  ASSERT_EQ(s.header, (std::vector<std::string>{"freq_ghz", "v_kms", "tb_k", "tau_CO"}));
  for (std::size_t i = 0; i < s.rows.size(); ++i)
    EXPECT_NEAR(s.at(i, "v_kms"), -5.0 + 0.5 * static_cast<double>(19 - i), 1e-9) << i;
}

struct FitsAxisCards {
  std::string ctype, veldef;
  double crval = 0, cdelt = 0, crpix = 0, restfrq = 0;
  int velref = 0;
  std::vector<double> data;
};

FitsAxisCards read_axis(const std::filesystem::path& path) {
  FitsAxisCards a;
  fitsfile* f = nullptr;
  int status = 0;
  fits_open_diskfile(&f, path.c_str(), READONLY, &status);
  char text[FLEN_VALUE] = {};
  fits_read_key(f, TSTRING, "CTYPE1", text, nullptr, &status);
  a.ctype = text;
  fits_read_key(f, TDOUBLE, "CRVAL1", &a.crval, nullptr, &status);
  fits_read_key(f, TDOUBLE, "CDELT1", &a.cdelt, nullptr, &status);
  fits_read_key(f, TDOUBLE, "CRPIX1", &a.crpix, nullptr, &status);
  fits_read_key(f, TDOUBLE, "RESTFRQ", &a.restfrq, nullptr, &status);
  fits_read_key(f, TSTRING, "VELDEF", text, nullptr, &status);
  a.veldef = text;
  EXPECT_EQ(status, 0) << path;
  int missing = 0;
  fits_read_key(f, TINT, "VELREF", &a.velref, nullptr, &missing);
  long n = 0;
  fits_get_img_size(f, 1, &n, &status);
  a.data.resize(static_cast<std::size_t>(n));
  int any = 0;
  fits_read_img(f, TDOUBLE, 1, n, nullptr, a.data.data(), &any, &status);
  fits_close_file(f, &status);
  return a;
}

// The FITS file of a band in velocity keeps a frequency axis a WCS reader
// follows to each channel's frequency (FITS WCS paper III: FREQ linear,
// FREQ-W2F linear in wavelength, FREQ-V2F linear in relativistic
// velocity, CDELT1 the derivative at CRPIX1), with RESTFRQ and the
// convention (VELDEF; VELREF where AIPS has a code).
TEST(FitsAxis, AWcsReaderFindsTheChannelsFrequencies) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const double c = 299792458.0;  // m/s
  const struct {
    const char* convention;
    const char* ctype;
    const char* veldef;
    int velref;
  } cases[] = {{"radio", "FREQ", "RADI-LSR", 257},
               {"optical", "FREQ-W2F", "OPTI-LSR", 1},
               {"relativistic", "FREQ-V2F", "RELA-LSR", 0}};
  for (const auto& k : cases) {
    const auto r = run_ltespec(
        dir, with(co, {"--rest", "115.2712018", "--vband", "-3000:5000", "--vchannel", "100",
                       "--velocity", k.convention, "--fits", "v.fits", "-o", "v.csv"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto s = parse_spectrum(testsupport::read_file(dir / "v.csv"));
    const FitsAxisCards a = read_axis(dir / "v.fits");
    EXPECT_EQ(a.ctype, k.ctype);
    EXPECT_EQ(a.veldef, k.veldef);
    EXPECT_EQ(a.velref, k.velref);
    EXPECT_EQ(a.restfrq, co_rest_ghz * 1e9);
    ASSERT_EQ(a.data.size(), s.rows.size());
    const double nu_r = a.crval;
    const double nu0 = a.restfrq;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
      const double w = (static_cast<double>(i) + 1.0 - a.crpix) * a.cdelt;  // Hz
      double nu = nu_r + w;
      if (a.ctype == "FREQ-W2F") {
        // lambda = lambda_r + (dlambda/dnu)_r w.
        const double lambda = c / nu_r - c / (nu_r * nu_r) * w;
        nu = c / lambda;
      } else if (a.ctype == "FREQ-V2F") {
        // v = v_r + (dv/dnu)_r w, v = c (nu0^2 - nu^2) / (nu0^2 + nu^2).
        const double s2 = nu0 * nu0 + nu_r * nu_r;
        const double v_r = c * (nu0 * nu0 - nu_r * nu_r) / s2;
        const double dv = -4.0 * c * nu0 * nu0 * nu_r / (s2 * s2);
        const double v = v_r + dv * w;
        nu = nu0 * std::sqrt((c - v) / (c + v));
      }
      EXPECT_TRUE(close(nu / 1e9, s.rows[i][0], 1e-12)) << k.convention << " " << i;
      EXPECT_EQ(a.data[i], s.at(i, "tb_k"));
    }
    const std::string fitsverify = find_program("fitsverify");
    if (fitsverify.empty()) continue;
    testsupport::Launch launch;
    launch.args = {"-q", "v.fits"};
    launch.dir = dir.path();
    const auto v = testsupport::run(fitsverify, launch, "");
    EXPECT_EQ(v.out.rfind("verification OK", 0), 0u) << k.convention << v.out;
  }
}

// The plot against velocity, with the frequency on its top scale: read
// back by pdftotext (the axes' labels and ticks) and by cairo (a PNG of
// the figure's size, ink above the plot area where the top scale is).
TEST(VelocityPlot, AxesReadBack) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const std::vector<std::string> run = with(co, {"--vlsr", "5", "--rest", "115.2712018",
                                                 "--vband", "-20:30", "--vchannel", "0.5"});
  ASSERT_EQ(run_ltespec(dir, with(run, {"--plot", "v.png"})).status, 0);
  ASSERT_EQ(run_ltespec(dir, with(run, {"--plot", "f.png", "--xaxis", "frequency"})).status, 0);
  // Per row from the top, the pixels darker than mid-grey.
  const auto dark_per_row = [&](const char* name) {
    std::vector<int> dark;
    cairo_surface_t* img = cairo_image_surface_create_from_png((dir / name).c_str());
    EXPECT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(img), 1000);
    EXPECT_EQ(cairo_image_surface_get_height(img), 600);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) return dark;
    cairo_surface_flush(img);
    const unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < 600; ++y) {
      int n = 0;
      for (int x = 0; x < 1000; ++x) {
        std::uint32_t px = 0;
        std::memcpy(&px, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
        n += ((px >> 8) & 0xFF) < 128 ? 1 : 0;
      }
      dark.push_back(n);
    }
    cairo_surface_destroy(img);
    return dark;
  };
  // The frame's top edge: the first dark row across most of the width.
  const auto frame_top = [](const std::vector<int>& dark) {
    for (std::size_t y = 0; y < dark.size(); ++y)
      if (dark[y] > 600) return static_cast<int>(y);
    return -1;
  };
  const std::vector<int> v = dark_per_row("v.png");
  const std::vector<int> f = dark_per_row("f.png");
  ASSERT_EQ(v.size(), 600u);
  ASSERT_EQ(f.size(), 600u);
  // The top scale takes room above the plot area, and holds ink (its
  // label and tick labels) between the title and the frame.
  EXPECT_GT(frame_top(v), frame_top(f) + 30);
  int ink = 0;
  for (int y = frame_top(f); y < frame_top(v) - 1; ++y) ink += v[static_cast<std::size_t>(y)] > 0;
  EXPECT_GT(ink, 15);

  const std::string pdftotext = find_program("pdftotext");
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  for (const bool velocity : {true, false}) {
    ASSERT_EQ(run_ltespec(dir, with(run, {"--plot", "s.pdf", "--xaxis",
                                          velocity ? "velocity" : "frequency"}))
                  .status,
              0);
    testsupport::Launch launch;
    launch.args = {"s.pdf", "-"};
    launch.dir = dir.path();
    const auto text = testsupport::run(pdftotext, launch, "");
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> expected =
        velocity ? std::vector<std::string>{"Velocity (km/s, LSRK, radio)",
                                            "Frequency (GHz, LSRK; rest 115.2712018 GHz)",
                                            "115.270", "115.264", "−20", "30"}
                 : std::vector<std::string>{"Frequency (GHz, LSRK)", "115.26", "115.27"};
    for (const std::string& e : expected)
      EXPECT_NE(text.out.find(e), std::string::npos) << e << " not in\n" << text.out;
    EXPECT_EQ(text.out.find("Velocity"), velocity ? text.out.find("Velocity") : std::string::npos);
  }
}

}  // namespace

namespace {

// The model file's [spectrum] takes the same axis: rest_ghz, vband,
// vchannel, xaxis and eta_mb give what the options give, and their
// mistakes name the line.
TEST(VelocityModelFile, TheSameAxisAsTheOptions) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const std::string component =
      "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\ntex_k = 20\nfwhm_kms = 1.5\n"
      "vlsr_kms = 5\n";
  testsupport::write_file(dir / "v.toml", "[spectrum]\nrest_ghz = 115.2712018\nvband = "
                                          "\"-10:20\"\nvchannel = 0.25\nvelocity = \"optical\"\n"
                                          "eta_mb = 0.75\nbeam = 22\n" +
                                              component);
  const auto from_model = run_ltespec(dir, {"--model", "v.toml"});
  const auto from_line = run_ltespec(
      dir, with(co, {"--vlsr", "5", "--rest", "115.2712018", "--vband", "-10:20", "--vchannel",
                     "0.25", "--velocity", "optical", "--eta-mb", "0.75", "--beam", "22"}));
  ASSERT_EQ(from_model.status, 0) << from_model.err;
  ASSERT_EQ(from_line.status, 0) << from_line.err;
  EXPECT_EQ(from_model.out, from_line.out);
  EXPECT_EQ(from_model.out.substr(0, from_model.out.find('\n')),
            "freq_ghz,v_kms,tb_k,ta_k,s_jy_beam,tau_CO");

  const struct {
    std::string spectrum;
    std::string err;
  } bad[] = {
      {"vband = \"-10:20\"\nvchannel = 0.25\n",
       "m.toml:2: \"vband\" needs the rest frequency of the velocities: \"rest_ghz\" (or --rest)"},
      {"rest_ghz = 115.27\nvband = \"-10:20\"\n", "m.toml:1: missing key \"vchannel\" in [spectrum]"},
      {"rest_ghz = 115.27\nvband = \"-10:20\"\nvchannel = 1\nband = \"115:116\"\n",
       "m.toml:3: \"vband\" and \"vchannel\" give the channels in velocity: no \"band\" with them"},
      {"rest_ghz = 115.27\nvband = \"20:-10\"\nvchannel = 1\n",
       "m.toml:3: \"vband\": the velocity band VMIN:VMAX must have VMIN < VMAX, not \"20:-10\""},
      {"band = \"115:116\"\nchannel = 1\neta_mb = 1.5\n",
       "m.toml:4: \"eta_mb\": the main-beam efficiency must be at most 1"},
      {"band = \"115:116\"\nchannel = 1\nxaxis = \"channel\"\n",
       "m.toml:4: \"xaxis\" is velocity or frequency, not \"channel\""},
  };
  for (const auto& k : bad) {
    testsupport::write_file(dir / "m.toml", "[spectrum]\n" + k.spectrum + component);
    const auto r = run_ltespec(dir, {"--model", "m.toml"});
    EXPECT_EQ(r.status, 2) << k.spectrum;
    EXPECT_EQ(r.err, "ltespec: " + k.err + "\n") << k.spectrum;
  }
}

}  // namespace

namespace {

// Channels of varying width keep their edges and centres: the memory a
// run is allowed counts them.
TEST(VelocityBand, VaryingChannelsCountInTheMemoryBound) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const auto r = run_ltespec(dir, with(co, {"--rest", "115.2712018", "--vband", "0:1e5",
                                            "--vchannel", "0.001", "--velocity", "optical"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "ltespec: 100000000 channels and 1 component need about 9.6 GB of memory, above the "
            "8.6 GB a run may take: fewer or wider channels, or fewer components. Try 'ltespec "
            "--help'.\n");
}

}  // namespace
