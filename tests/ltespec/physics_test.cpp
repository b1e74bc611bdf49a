// The spectrum as the program computes it, against the line physics: W
// of one line, thin and saturated; the shift of each velocity
// convention; the beam dilution; opacities that add; the same component
// from the command line and from a model file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "lte/line.hpp"
#include "lte/partition.hpp"
#include "lte/radiation.hpp"
#include "ltespec_test_support.hpp"
#include "molfile/load_model.hpp"

namespace {

using ltespec_test::close;
using ltespec_test::copy_examples;
using ltespec_test::parse_spectrum;
using ltespec_test::run_ltespec;
using testsupport::TempDir;

constexpr double c_kms = 299792.458;

molfile::Model co_model() {
  molfile::Model model;
  const auto r = molfile::load_model((ltespec_test::examples / "co.lamda").string(),
                                     molfile::Format::detect, std::nullopt, model);
  EXPECT_EQ(r.status, molfile::LoadStatus::loaded) << r.message;
  return model;
}

ltespec_test::Spectrum run_csv(const TempDir& dir, const std::vector<std::string>& args) {
  const auto r = run_ltespec(dir, args);
  EXPECT_EQ(r.status, 0) << r.err;
  return parse_spectrum(r.out);
}

// One line of CO, thin and saturated: the channel sum times the channel
// width in km/s, sum T_i c W_ch / nu0, is ltemodel's W (line_at) to 1e-6.
TEST(Physics, OneLineSumsToTheLineModelsW) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const molfile::Model model = co_model();
  const molfile::ModelLine& line = model.lines.at(0);
  const double tex = 20.0;
  const lte::PartitionValue q = lte::Partition(model).at(tex);
  for (const double column : {1e12, 1e19}) {
    const lte::LineResult expected = lte::line_at(line, q, tex, column, {1.0, 2.725});
    const double f = line.freq_hz / 1e9;
    const std::string band = std::to_string(f - 0.005) + ":" + std::to_string(f + 0.005);
    const auto s = run_csv(dir, {"-N", std::to_string(column), "-T", "20", "-w", "1", "--band",
                                 band, "--channel", "0.04", "co.lamda"});
    double sum = 0;
    for (const double t : s.values("tb_k")) sum += t;
    EXPECT_TRUE(close(sum * c_kms * 0.04e6 / line.freq_hz, expected.w_kkms, 1e-6))
        << "tau0 = " << expected.tau;
    if (column == 1e19) {
      EXPECT_GT(expected.tau, 100.0);
    }
  }
}

// A component at v_lsr is seen where its convention puts it: the centroid
// of a thin line lies at nu0 (1 - v/c), nu0 / (1 + v/c) or
// nu0 sqrt((c - v)/(c + v)).
TEST(Physics, VelocityShiftsFollowEachConvention) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const double rest = co_model().lines.at(0).freq_hz;
  const double v = 300.0;
  const struct {
    const char* name;
    double expected_hz;
  } cases[] = {
      {"radio", rest * (1.0 - v / c_kms)},
      {"optical", rest / (1.0 + v / c_kms)},
      {"relativistic", rest * std::sqrt((c_kms - v) / (c_kms + v))},
  };
  std::vector<double> found;
  for (const auto& k : cases) {
    const double f = k.expected_hz / 1e9;
    const std::string band = std::to_string(f - 0.003) + ":" + std::to_string(f + 0.003);
    const auto s = run_csv(dir, {"-N", "1e12", "-T", "20", "-w", "1", "--vlsr", "300",
                                 "--velocity", k.name, "--band", band, "--channel", "0.01",
                                 "co.lamda"});
    double sum = 0;
    double moment = 0;
    for (const auto& row : s.rows) {
      sum += row[s.column("tb_k")];
      moment += row[s.column("tb_k")] * row[0] * 1e9;
    }
    ASSERT_GT(sum, 0.0) << k.name;
    EXPECT_NEAR(moment / sum, k.expected_hz, 50.0) << k.name;
    found.push_back(moment / sum);
  }
  // The conventions part by nu0 (v/c)^2 = 115 kHz here.
  EXPECT_GT(found[1] - found[0], 100e3);
  EXPECT_GT(found[2] - found[0], 50e3);
}

// A source as large as the beam fills half of it; a dish's beam is 1.2
// lambda / D at each channel.
TEST(Physics, BeamDilution) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const std::vector<std::string> base = {"-N", "1e16", "-T", "20", "-w", "2", "--band",
                                         "115.265:115.278", "--channel", "0.1", "co.lamda"};
  const auto full = run_csv(dir, base);
  auto args = base;
  args.insert(args.end(), {"--beam", "20", "--size", "20"});
  const auto half = run_csv(dir, args);
  args = base;
  args.insert(args.end(), {"--dish", "30", "--size", "10"});
  const auto dish = run_csv(dir, args);
  ASSERT_EQ(full.rows.size(), half.rows.size());
  ASSERT_EQ(full.rows.size(), dish.rows.size());
  std::size_t lit = 0;
  for (std::size_t i = 0; i < full.rows.size(); ++i) {
    const double t = full.at(i, "tb_k");
    if (t == 0.0) continue;
    ++lit;
    EXPECT_TRUE(close(half.at(i, "tb_k"), 0.5 * t, 1e-14)) << i;
    const double nu = full.rows[i][0] * 1e9;
    const double beam = 1.2 * (299792458.0 / nu) / 30.0 * 180.0 * 3600.0 / M_PI;
    // A channel holds the mean of eta over it, not eta at its centre:
    // they part by at most |d ln eta / d nu| times half a channel,
    // 2 (1 - eta) 0.05 MHz / nu = 8e-7.
    EXPECT_TRUE(close(dish.at(i, "tb_k"), t * 100.0 / (100.0 + beam * beam), 8e-7)) << i;
    // The opacity does not depend on the beam.
    EXPECT_EQ(half.tau(i), full.tau(i));
  }
  EXPECT_GT(lit, 30u);
}

// Two catalogue lines alike at one frequency are one line of twice the
// intensity (twice the A): opacities add before the exponential, which is
// not twice the brightness.
TEST(Physics, IdenticalCardsAddTheirOpacity) {
  TempDir dir;
  copy_examples(dir, {"hfx_partition.txt"});
  const std::string card = "   93173.7000  0.0050 -2.5657 2    0.0000  5 -990011202 1 2         0 1        \n";
  const std::string doubled = "   93173.7000  0.0050 -2.2647 2    0.0000  5 -990011202 1 2         0 1        \n";
  testsupport::write_file(dir / "one.cat", card);
  // The same line under another label: two transitions at one frequency
  // (the same card twice is refused as a repeat).
  std::string twin = card;
  twin.replace(twin.find(" 1 2         0 1"), 16, " 1 3         0 1");
  testsupport::write_file(dir / "two.cat", card + twin);
  testsupport::write_file(dir / "strong.cat", doubled);
  const auto run = [&](const std::string& file) {
    return run_csv(dir, {"-N", "3e14", "-T", "10", "-w", "1", "--band", "93.1725:93.1750",
                         "--channel", "0.05", "--partition-table", "hfx_partition.txt", file});
  };
  const auto one = run("one.cat");
  const auto two = run("two.cat");
  const auto strong = run("strong.cat");
  double peak = 0;
  double apart = 0;
  for (std::size_t i = 0; i < one.rows.size(); ++i) {
    peak = std::max(peak, two.at(i, "tb_k"));
    // LGINT has four decimals: 10^0.3010 is 2 to 7e-5.  The stronger
    // line's window reaches a little further out (to tau = 1e-6): there
    // the two differ by a few 1e-6 K.
    EXPECT_NEAR(two.at(i, "tb_k"), strong.at(i, "tb_k"), 2e-4 * strong.at(i, "tb_k") + 1e-5) << i;
    EXPECT_NEAR(two.tau(i), strong.tau(i), 2e-4 * strong.tau(i) + 1e-6) << i;
    EXPECT_NEAR(two.tau(i), 2.0 * one.tau(i), 1e-12 * one.tau(i) + 1e-300) << i;
    apart = std::max(apart, 2.0 * one.at(i, "tb_k") - two.at(i, "tb_k"));
  }
  EXPECT_GT(peak, 1.0);
  EXPECT_GT(apart, 0.2 * peak);
}

// The same component from the command line and from a model file gives
// the same spectrum; several FILEs are one gas, a species with a name each.
TEST(Physics, ModelFileAndCommandLineAgree) {
  TempDir dir;
  copy_examples(dir, {"hfx.cat", "hfx_partition.txt"});
  testsupport::write_file(dir / "m.toml",
                          "[spectrum]\nband = \"93.171:93.176\"\nchannel = 0.02\nbeam = 27\n"
                          "velocity = \"relativistic\"\ntbg = 0\n"
                          "[[component]]\nfile = \"hfx.cat\"\npartition_table = \"hfx_partition.txt\"\n"
                          "column_cm2 = 2e13\ntex_k = 9\nfwhm_kms = 0.8\nvlsr_kms = 0.4\n"
                          "size_arcsec = 12\n");
  const auto from_model = run_ltespec(dir, {"--model", "m.toml"});
  const auto from_line = run_ltespec(
      dir, {"hfx.cat", "--partition-table", "hfx_partition.txt", "-N", "2e13", "-T", "9", "-w",
            "0.8", "--vlsr", "0.4", "--size", "12", "--beam", "27", "--velocity", "relativistic",
            "--tbg", "0", "--band", "93.171:93.176", "--channel", "0.02"});
  ASSERT_EQ(from_model.status, 0) << from_model.err;
  ASSERT_EQ(from_line.status, 0) << from_line.err;
  EXPECT_EQ(from_model.out, from_line.out);
  // With a beam, the flux density per beam.
  EXPECT_EQ(from_model.out.substr(0, from_model.out.find('\n')), "freq_ghz,tb_k,s_jy_beam,tau_hfx");
  EXPECT_EQ(parse_spectrum(from_model.out).rows.size(), 250u);
  // Two files: one gas of two species with a name each, their opacities
  // added (the brightness of twice the column density), and no warning
  // about dilutions (one gas fills the beam once).
  const std::vector<std::string> same = {"-N", "2e13", "-T", "9", "-w", "0.8", "--band",
                                         "93.171:93.176", "--channel", "0.02",
                                         "--partition-table", "hfx_partition.txt"};
  auto args = same;
  args.push_back("hfx.cat");
  const auto one = run_ltespec(dir, args);
  args.push_back("hfx.cat");
  const auto two = run_ltespec(dir, args);
  args = same;
  args[1] = "4e13";
  args.push_back("hfx.cat");
  const auto twice = run_ltespec(dir, args);
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(one.err, "");
  EXPECT_EQ(two.err, "");
  const auto s1 = parse_spectrum(one.out);
  const auto s2 = parse_spectrum(two.out);
  const auto s4 = parse_spectrum(twice.out);
  ASSERT_EQ(s2.header, (std::vector<std::string>{"freq_ghz", "tb_k", "tau_hfx", "tau_hfx_2"}));
  double peak = 0;
  for (std::size_t i = 0; i < s4.rows.size(); ++i) peak = std::max(peak, s4.at(i, "tb_k"));
  for (std::size_t i = 0; i < s1.rows.size(); ++i) {
    // The channel means hold to 1e-6 of the peak (channel_average.hpp).
    EXPECT_NEAR(s2.at(i, "tb_k"), s4.at(i, "tb_k"), 1e-6 * peak) << i;
    EXPECT_EQ(s2.tau(i, 1), s1.tau(i)) << i;
    EXPECT_EQ(s2.tau(i, 0), s1.tau(i)) << i;
  }
}

// The box mean over [a, b] of eta(nu) [J(Tex, nu) - J(Tbg, nu)]
// (1 - exp(-sum tau(nu))) of lines Gaussian in the radio velocity, with
// no window: the composite Simpson rule on 20000 intervals.
struct OneLine {
  double rest_hz = 0;
  double ln_tau0 = 0;
  std::vector<std::pair<double, double>> others;  // more lines: rest_hz, ln_tau0
  double fwhm_kms = 1;
  double vlsr_kms = 0;
  double tex = 20;
  double tbg = 2.725;
  double dish_m = 0;  // above 0: eta of a source of size_arcsec in a dish's beam
  double size_arcsec = 0;

  double brightness(double nu) const {
    // (v - v_lsr) with v = c (1 - nu/nu0), formed without losing c - v_lsr.
    const auto tau_of = [&](double rest, double ln_peak) {
      const double u = ((c_kms - vlsr_kms) - c_kms * nu / rest) / fwhm_kms;
      return std::exp(ln_peak - 4.0 * std::log(2.0) * u * u);
    };
    double tau = tau_of(rest_hz, ln_tau0);
    for (const auto& [rest, ln_peak] : others) tau += tau_of(rest, ln_peak);
    double eta = 1.0;
    if (dish_m > 0.0) {
      const double beam = 1.2 * (299792458.0 / nu) / dish_m * 180.0 * 3600.0 / M_PI;
      eta = size_arcsec * size_arcsec / (size_arcsec * size_arcsec + beam * beam);
    }
    return eta * (lte::radiation_temperature(nu, tex) - lte::radiation_temperature(nu, tbg)) *
           -std::expm1(-tau);
  }
  double box_mean(double a, double b) const {
    const int m = 20000;
    const double h = (b - a) / m;
    double sum = 0;
    for (int k = 0; k <= m; ++k)
      sum += (k == 0 || k == m ? 1.0 : (k % 2 ? 4.0 : 2.0)) * brightness(a + h * k);
    return sum * h / 3.0 / (b - a);
  }
};

// The largest difference between the channels of `s` and the box means of
// `line`, and the peak, in K.
std::pair<double, double> worst_against(const ltespec_test::Spectrum& s, const OneLine& line,
                                        double channel_hz) {
  double worst = 0;
  double peak = 0;
  for (const auto& row : s.rows) {
    const double centre = row[0] * 1e9;
    const double expected = line.box_mean(centre - channel_hz / 2.0, centre + channel_hz / 2.0);
    peak = std::max(peak, std::fabs(expected));
    worst = std::max(worst, std::fabs(row[s.column("tb_k")] - expected));
  }
  return {worst, peak};
}

// A channel holds the box mean of the whole brightness, eta [J(Tex) -
// J(Tbg)] (1 - exp(-tau)), not J at its centre times the mean of the
// opacity factor: broad channels over a broad line at 230 GHz, seen
// through a dish whose beam narrows across each channel, are the brute-
// force means to 1e-6 of the peak.
TEST(Physics, AChannelIsTheBoxMeanOfTheWholeBrightness) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const molfile::Model model = co_model();
  const molfile::ModelLine& line = model.lines.at(1);
  OneLine one;
  one.rest_hz = line.freq_hz;
  one.fwhm_kms = 60.0;
  one.vlsr_kms = 17.0;
  one.tex = 30.0;
  one.ln_tau0 = lte::ln_peak_tau(line, 1e18, one.tex, lte::Partition(model).at(one.tex), one.fwhm_kms);
  ASSERT_GT(one.ln_tau0, -1.0);
  ASSERT_LT(one.ln_tau0, 2.0);
  const double f = line.freq_hz / 1e9;
  const std::string band = std::to_string(f - 0.31) + ":" + std::to_string(f + 0.29);
  for (const bool dish : {false, true}) {
    std::vector<std::string> args = {"-N", "1e18", "-T", "30", "-w", "60", "--vlsr", "17",
                                     "--band", band, "--channel", "50", "co.lamda"};
    OneLine seen = one;
    if (dish) {
      args.insert(args.end(), {"--dish", "12", "--size", "15"});
      seen.dish_m = 12.0;
      seen.size_arcsec = 15.0;
    }
    const auto s = run_csv(dir, args);
    ASSERT_EQ(s.rows.size(), 12u);
    const auto [worst, peak] = worst_against(s, seen, 50e6);
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(worst, 1e-6 * peak) << (dish ? "through a dish" : "filling the beam");
  }
}

// Velocities up to the speed of light: |v| >= c is refused where no
// frequency answers it (radio and relativistic; optical at v <= -c); just
// below c a run ends with the brute-force box means, the line at a few
// hundred kHz.
TEST(Physics, VelocitiesUpToTheSpeedOfLight) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const auto text = [](double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return std::string(buffer);
  };
  const struct {
    const char* convention;
    double v_kms;
    bool refused;
  } cases[] = {
      {"radio", c_kms, true},         {"radio", -c_kms, true},
      {"radio", 1e9, true},           {"relativistic", c_kms, true},
      {"relativistic", -c_kms, true}, {"optical", -c_kms, true},
      {"optical", c_kms, false},      {"radio", c_kms - 1e-3, false},
      {"relativistic", c_kms - 1e-3, false},
  };
  for (const auto& k : cases) {
    const auto r = run_ltespec(dir, {"-N", "1e16", "-T", "30", "-w", "1", "--vlsr", text(k.v_kms),
                                     "--velocity", k.convention, "--band", "0:0.002", "--channel",
                                     "0.1", "co.lamda"});
    if (k.refused) {
      EXPECT_EQ(r.status, 2) << k.convention << " " << k.v_kms << "\n" << r.out;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("ltespec: --vlsr", 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << k.convention << " " << k.v_kms << "\n" << r.err;
      EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
    }
  }
  // 1 km/s below c, radio: CO 1-0 at nu0 / c = 384.5 kHz, 384.5 kHz wide,
  // and each J - (J-1) at J times that, J times as wide: all of them in
  // 2 MHz.
  const molfile::Model model = co_model();
  const lte::PartitionValue q = lte::Partition(model).at(30.0);
  OneLine one;
  one.rest_hz = model.lines.at(0).freq_hz;
  one.vlsr_kms = c_kms - 1.0;
  one.tex = 30.0;
  one.ln_tau0 = lte::ln_peak_tau(model.lines.at(0), 1e16, one.tex, q, 1.0);
  for (std::size_t l = 1; l < model.lines.size(); ++l)
    one.others.emplace_back(model.lines[l].freq_hz,
                            lte::ln_peak_tau(model.lines[l], 1e16, one.tex, q, 1.0));
  const auto s = run_csv(dir, {"-N", "1e16", "-T", "30", "-w", "1", "--vlsr", text(c_kms - 1.0),
                               "--band", "0:0.002", "--channel", "0.1", "co.lamda"});
  ASSERT_EQ(s.rows.size(), 20u);
  const auto [worst, peak] = worst_against(s, one, 0.1e6);
  EXPECT_GT(peak, 10.0);
  EXPECT_LT(worst, 1e-6 * peak);
}

// Extreme sizes, bands and channels: a spectrum or a refusal, never a NaN
// or an infinity.
TEST(Physics, ExtremesGiveNumbersOrARefusalNeverNanOrInf) {
  TempDir dir;
  copy_examples(dir, {"co.lamda"});
  const std::vector<std::string> base = {"-N", "1e16", "-T", "20", "-w", "2", "co.lamda"};
  const std::vector<std::string> band = {"--band", "115.265:115.278", "--channel", "0.1"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const auto full = run_csv(dir, with(band));
  const struct {
    std::vector<std::string> extra;
    int status;
    double eta;  // the fraction of the full run's brightness, where status 0
  } cases[] = {
      {{"--beam", "20", "--size", "1e200"}, 0, 1.0},
      {{"--beam", "1e-200", "--size", "1e-200"}, 0, 0.5},
      {{"--beam", "3e-170", "--size", "4e-170"}, 0, 16.0 / 25.0},
      {{"--dish", "12", "--size", "1e300"}, 0, 1.0},
      {{"--tbg", "1e308"}, 0, -1},
      {{"--band", "1e290:1.000001e290", "--channel", "1e287"}, 0, -1},
      {{"--band", "1e299:1e300", "--channel", "1e300"}, 2, 0},
      {{"--band", "115:116", "--channel", "1e306"}, 2, 0},
  };
  for (const auto& k : cases) {
    std::vector<std::string> extra = k.extra;
    if (extra[0] != "--band") extra.insert(extra.end(), band.begin(), band.end());
    const auto r = run_ltespec(dir, with(extra));
    EXPECT_EQ(r.status, k.status) << extra[1] << " " << extra[3] << "\n" << r.err;
    for (const char* bad : {"nan", "inf", "NaN", "Inf", "INF"}) {
      EXPECT_EQ(r.out.find(bad), std::string::npos) << extra[1] << " " << extra[3] << "\n" << r.out;
    }
    if (k.status != 0) {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      continue;
    }
    if (!(k.eta >= 0.0)) continue;
    const auto s = parse_spectrum(r.out);
    ASSERT_EQ(s.rows.size(), full.rows.size());
    for (std::size_t i = 0; i < s.rows.size(); ++i)
      EXPECT_TRUE(close(s.at(i, "tb_k"), k.eta * full.at(i, "tb_k"), 1e-14)) << extra[1] << " " << i;
  }
}

}  // namespace
