// Several species in one gas: their opacities add before the
// exponential (against the sum computed by hand for two one-line
// molecules), the -N list, and the names of the species and components.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lte/radiation.hpp"
#include "ltespec_test_support.hpp"

namespace {

using ltespec_test::parse_spectrum;
using ltespec_test::run_ltespec;
using testsupport::TempDir;
using testsupport::write_file;

constexpr double c_ms = 299792458.0;
constexpr double h_si = 6.62607015e-34;
constexpr double k_si = 1.380649e-23;

// A molecule of two levels and one line at `ghz`: the upper level at
// h nu / k, weights 1 and 3.
std::string two_levels(const char* title, double ghz, const char* e_u_k, double a) {
  return std::string(title) + "\n2\nLevel labels\nlow\nhigh\nLevel Energy Degeneracy\n1 0 1\n2 " +
         e_u_k + " 3\nUpper Lower A\n2 1 " + std::to_string(a) + " " + std::to_string(ghz) + "\n";
}

struct HandLine {
  double nu0 = 0, a = 0, column = 0;

  // Peak opacity of the Gaussian profile in velocity (FWHM `fwhm_kms`):
  // the integral of tau over velocity, c^3 A g_u N / (8 pi nu^3 Q)
  // e^(-E_u/kT) (e^(h nu/kT) - 1), over the Gaussian's area per unit peak.
  double tau0(double tex, double fwhm_kms) const {
    const double e_u = h_si * nu0 / k_si;
    const double q = 1.0 + 3.0 * std::exp(-e_u / tex);
    const double integral = std::pow(c_ms, 3) * a * 3.0 * (column * 1e4) /
                            (8.0 * M_PI * std::pow(nu0, 3) * q) * std::exp(-e_u / tex) *
                            std::expm1(e_u / tex);  // m/s
    return integral / (fwhm_kms * 1e3 * std::sqrt(M_PI / (4.0 * std::log(2.0))));
  }
  double tau(double nu, double tex, double fwhm_kms) const {
    const double v = c_kms() * (1.0 - nu / nu0);
    return tau0(tex, fwhm_kms) * std::exp(-4.0 * std::log(2.0) * v * v / (fwhm_kms * fwhm_kms));
  }
  static double c_kms() { return c_ms / 1e3; }
};

// The box mean of f over [a, b]: Simpson's rule on 4000 intervals.
template <class F>
double box_mean(double a, double b, F f) {
  const int m = 4000;
  const double h = (b - a) / m;
  double sum = 0;
  for (int k = 0; k <= m; ++k) sum += (k == 0 || k == m ? 1.0 : (k % 2 ? 4.0 : 2.0)) * f(a + h * k);
  return sum * h / 3.0 / (b - a);
}

// Two molecules of one gas, their lines 1.5 km/s apart and 2 km/s wide:
// each channel holds the mean of [J(Tex) - J(Tbg)] (1 - exp(-tau_A -
// tau_B)), and tau_NAME the mean of each one's opacity.
TEST(Species, TheOpacitiesOfTwoSpeciesAddBeforeTheExponential) {
  TempDir dir;
  write_file(dir / "a.dat", two_levels("molecule A", 100.0, "4.79924307336622", 2e-5));
  write_file(dir / "b.dat", two_levels("molecule B", 100.0005, "4.799267069581588", 1e-5));
  const double tex = 12, fwhm = 2;
  const HandLine a{100e9, 2e-5, 3e14};
  const HandLine b{100.0005e9, 1e-5, 2e14};
  ASSERT_GT(a.tau0(tex, fwhm), 1.0);  // saturated: the sum is not the sum of brightnesses
  ASSERT_GT(b.tau0(tex, fwhm), 0.3);
  const std::vector<std::string> common = {"-T", "12", "-w", "2", "--band", "99.9985:100.002",
                                           "--channel", "0.05", "--tbg", "2.725"};
  auto args = common;
  for (const char* more : {"-N", "3e14,2e14", "a.dat", "b.dat"}) args.push_back(more);
  const auto r = run_ltespec(dir, args);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = parse_spectrum(r.out);
  ASSERT_EQ(s.header, (std::vector<std::string>{"freq_ghz", "tb_k", "tau_a", "tau_b"}));
  const double width = 0.05e6;
  double peak = 0, worst_t = 0, worst_tau = 0, tau_peak = 0;
  for (const auto& row : s.rows) {
    const double lo = row[0] * 1e9 - width / 2, hi = row[0] * 1e9 + width / 2;
    const double t = box_mean(lo, hi, [&](double nu) {
      return (lte::radiation_temperature(nu, tex) - lte::radiation_temperature(nu, 2.725)) *
             -std::expm1(-a.tau(nu, tex, fwhm) - b.tau(nu, tex, fwhm));
    });
    const double ta = box_mean(lo, hi, [&](double nu) { return a.tau(nu, tex, fwhm); });
    const double tb = box_mean(lo, hi, [&](double nu) { return b.tau(nu, tex, fwhm); });
    peak = std::max(peak, t);
    tau_peak = std::max(tau_peak, ta);
    worst_t = std::max(worst_t, std::fabs(row[s.column("tb_k")] - t));
    worst_tau = std::max({worst_tau, std::fabs(row[s.column("tau_a")] - ta),
                          std::fabs(row[s.column("tau_b")] - tb)});
  }
  EXPECT_LT(worst_t, 1e-6 * peak) << peak;
  EXPECT_LT(worst_tau, 1e-6 * tau_peak) << tau_peak;

  // Not two gases side by side: each alone, their brightnesses added,
  // is brighter where the lines overlap.
  const auto alone = [&](const char* n, const char* file) {
    auto one = common;
    for (const char* more : {"-N", n, file}) one.push_back(more);
    const auto run = run_ltespec(dir, one);
    EXPECT_EQ(run.status, 0) << run.err;
    return parse_spectrum(run.out);
  };
  const auto sa = alone("3e14", "a.dat");
  const auto sb = alone("2e14", "b.dat");
  const auto t = s.values("tb_k"), ta = sa.values("tb_k"), tb = sb.values("tb_k");
  const auto tau_a = s.values("tau_a"), tau_alone = sa.values("tau_a");
  ASSERT_EQ(ta.size(), t.size());
  bool brighter = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_LE(t[i], ta[i] + tb[i] + 1e-6 * peak) << i;
    brighter = brighter || t[i] < 0.9 * (ta[i] + tb[i]);
    EXPECT_EQ(tau_a[i], tau_alone[i]) << i;  // tau_a alone and in the gas
  }
  EXPECT_TRUE(brighter);
}

// -N: one value for every FILE, or one per FILE; anything else is a
// usage error.
TEST(Species, OneColumnDensityForAllOrOnePerFile) {
  TempDir dir;
  write_file(dir / "a.dat", two_levels("molecule A", 100.0, "4.79924307336622", 2e-5));
  const std::vector<std::string> common = {"-T", "12", "-w", "2", "--band", "99.998:100.002",
                                           "--channel", "0.5"};
  const struct {
    std::vector<std::string> more;
    int status;
    std::string err;
  } cases[] = {
      {{"-N", "1e14", "a.dat", "a.dat"}, 0, ""},
      {{"-N", "1e14,1e14", "a.dat", "a.dat"}, 0, ""},
      {{"-N", "1e14", "-N", "1e14", "a.dat", "a.dat"}, 0, ""},
      {{"-N", "1e14,2e14", "a.dat"}, 2,
       "ltespec: -N gives 2 column densities for 1 FILEs: one for all, or one per FILE. Try "
       "'ltespec --help'.\n"},
      {{"-N", "1e14,2e14", "a.dat", "a.dat", "a.dat"}, 2,
       "ltespec: -N gives 2 column densities for 3 FILEs: one for all, or one per FILE. Try "
       "'ltespec --help'.\n"},
  };
  std::string first;
  for (const auto& k : cases) {
    auto args = common;
    args.insert(args.end(), k.more.begin(), k.more.end());
    const auto r = run_ltespec(dir, args);
    EXPECT_EQ(r.status, k.status) << r.err;
    if (k.status != 0) {
      EXPECT_EQ(r.err, k.err);
      EXPECT_EQ(r.out, "");
      continue;
    }
    // The same gas however -N is written; a file twice: two names.
    const auto header = parse_spectrum(r.out).header;
    EXPECT_EQ(std::vector<std::string>(header.end() - 2, header.end()),
              (std::vector<std::string>{"tau_a", "tau_a_2"}));
    if (first.empty()) first = r.out;
    EXPECT_EQ(r.out, first);
  }
}

// The names: the model file's, else the molecule's own (the LAMDA name,
// the species of a JPL or CDMS partition-table row), else the stem; made
// unique only where the user gave none; a column per species.
TEST(Species, NamesOfSpeciesAndComponents) {
  TempDir dir;
  ltespec_test::copy_examples(dir, {"co.lamda", "hfx.cat", "hfx_partition.txt"});
  write_file(dir / "a.dat", two_levels("molecule A", 115.2712018, "5.532", 2e-5));
  // A JPL species directory row and a CDMS table row for HFX+'s tag.
  const int tag = std::abs(std::stoi(testsupport::read_file(dir / "hfx.cat").substr(44, 7)));
  char jpl_row[128];  // tag, name, lines, log10 Q at 300 ... 9.375 K, version
  std::snprintf(jpl_row, sizeof jpl_row, "%6d %-13s%6d%7.4f%7.4f%7.4f%7.4f%7.4f%7.4f%7.4f 1\n",
                tag, "HFX+, v=0-1", 12, 1.6, 1.48, 1.31, 1.02, 0.73, 0.45, 0.2);
  write_file(dir / "catdir.cat", jpl_row);
  write_file(dir / "cdms.txt", "| tag | molecule | lg(Q(300)) | lg(Q(150)) | lg(Q(37.5)) |\n| " +
                                   std::to_string(tag) + " | HFX+, v=0 | 1.6 | 1.31 | 0.73 |\n");
  const std::string spectrum =
      "[spectrum]\nband = \"93.17:93.18\"\nchannel = 1\n";
  const auto header = [&](const std::string& model) {
    write_file(dir / "m.toml", model);
    const auto r = run_ltespec(dir, {"--model", "m.toml"});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.substr(0, r.out.find('\n'));
  };
  const auto gas = [](const std::string& name) {
    return "[[component]]\n" + (name.empty() ? "" : "name = \"" + name + "\"\n") +
           "tex_k = 10\nfwhm_kms = 1\n";
  };
  const auto species = [](const std::string& file, const std::string& name,
                          const std::string& table = "") {
    return "[[component.species]]\nfile = \"" + file + "\"\ncolumn_cm2 = 1e12\n" +
           (name.empty() ? "" : "name = \"" + name + "\"\n") +
           (table.empty() ? "" : "partition_table = \"" + table + "\"\n");
  };
  const struct {
    std::string model;
    std::string header;
  } cases[] = {
      // One component: a column per species, named by the species.
      {gas("") + species("co.lamda", "") + species("a.dat", "") +
           species("hfx.cat", "", "catdir.cat") + species("hfx.cat", "", "cdms.txt") +
           species("hfx.cat", "", "hfx_partition.txt"),
       "freq_ghz,tb_k,tau_CO,tau_a,\"tau_HFX+, v=0-1\",\"tau_HFX+, v=0\",tau_hfx"},
      // The user's names are kept; the unnamed ones step aside.
      {gas("") + species("co.lamda", "") + species("a.dat", "CO"), "freq_ghz,tb_k,tau_CO_2,tau_CO"},
      {gas("") + species("co.lamda", "") + species("co.lamda", ""), "freq_ghz,tb_k,tau_CO,tau_CO_2"},
      // Several components: a one-species component's column is its
      // name; a component of several species, COMPONENT_SPECIES.
      {gas("") + species("co.lamda", "") + gas("") + species("co.lamda", "") + gas("cloud") +
           species("co.lamda", "") + species("a.dat", "x") + gas("") + species("co.lamda", "") +
           species("a.dat", ""),
       "freq_ghz,tb_k,tau_CO,tau_CO_2,tau_cloud_CO,tau_cloud_x,tau_CO+a_CO,tau_CO+a_a"},
      {gas("CO_2") + species("co.lamda", "") + gas("") + species("co.lamda", "") + gas("") +
           species("co.lamda", ""),
       "freq_ghz,tb_k,tau_CO_2,tau_CO,tau_CO_3"},
  };
  for (const auto& k : cases) EXPECT_EQ(header(spectrum + k.model), k.header) << k.model;

  // The names the user gave, met by a generated column: refused.
  write_file(dir / "m.toml", spectrum + gas("a_b") + species("co.lamda", "") + gas("a") +
                                 species("co.lamda", "b") + species("co.lamda", "c"));
  const auto clash = run_ltespec(dir, {"--model", "m.toml"});
  EXPECT_EQ(clash.status, 2);
  EXPECT_EQ(clash.err,
            "ltespec: two columns would be named tau_a_b: give the components or species other "
            "names\n");
  // A name given twice: refused with its line.
  write_file(dir / "m.toml", spectrum + gas("") + species("co.lamda", "x") + species("a.dat", "x"));
  const auto twice = run_ltespec(dir, {"--model", "m.toml"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "ltespec: m.toml:14: \"name\": a species \"x\" is already named on line 10\n");
}

}  // namespace
