// Rows that name a window of frequencies: the groups of NH3's (1,1) and
// (2,2) inversion lines with their hyperfine satellites (nh3.cat, cards
// written for these tests), read, refused, and fitted back to the T and
// N that made them; a blend of CO lines of different upper energies; and
// the diagram of two groups against nh3_groups_reference.py, which works
// it out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "lte/line.hpp"
#include "lte/partition.hpp"
#include "lte/window_integral.hpp"
#include "molfile/load_model.hpp"
#include "rotdiag/diagram_fit.hpp"
#include "rotdiag/fit_method.hpp"
#include "rotdiag/group_model.hpp"
#include "rotdiag/measured_file.hpp"
#include "rotdiag_test_support.hpp"

#include <nlohmann/json.hpp>

namespace {

using rotdiag_test::close;
using rotdiag_test::fixtures;
using rotdiag_test::shortest;

molfile::Model nh3_model() {
  molfile::Model m;
  const molfile::LoadResult r =
      molfile::load_model((fixtures / "nh3.cat").string(), molfile::Format::detect,
                          (fixtures / "nh3_q.txt").string(), m);
  EXPECT_EQ(r.status, molfile::LoadStatus::loaded) << r.message;
  return m;
}

// The two groups: every hyperfine component of (1,1) lies within 1.6 MHz
// of 23.6945 GHz, of (2,2) within 2.1 MHz of 23.7226 GHz.
constexpr const char* group_11 = "23.6915,23.6975";
constexpr const char* group_22 = "23.7195,23.7257";

// A measured file read against a model, and the problem it makes.
struct Groups {
  molfile::Model model;
  lte::Partition partition;
  rotdiag::MeasuredFile measured;
  rotdiag::Problem problem;

  Groups(molfile::Model m, const std::string& text, double width_kms, double rest_ghz = 0)
      : model(std::move(m)), partition(model) {
    molfile::ReadError err;
    EXPECT_TRUE(rotdiag::read_measured(text, model, 0.1, measured, err, {rest_ghz, width_kms}))
        << err.line << ": " << err.what;
    problem.model = &model;
    problem.partition = &partition;
    problem.lines = measured.lines;
    problem.with_sigma = measured.with_sigma;
    problem.background_k = 2.725;
    problem.width_kms = width_kms;
  }
  Groups(const Groups&) = delete;
  Groups& operator=(const Groups&) = delete;

  // Each row's W replaced by the model's at (column, tex), sigma 5 % of it.
  void measure_model(double column, double tex) {
    const lte::PartitionValue q = partition.at(tex);
    for (rotdiag::Measurement& m : problem.lines) {
      m.w_kkms = m.group ? rotdiag::group_w(problem, *m.group, column, tex, q).w_kkms
                         : lte::line_at(model.lines[m.line], q, tex, column,
                                        {problem.width_kms, problem.background_k})
                               .w_kkms;
      m.sigma_kkms = 0.05 * m.w_kkms;
    }
    problem.with_sigma = true;
  }
};

TEST(WindowGroups, TwoNh3GroupsGiveBackTheTemperatureAndColumnThatMadeThem) {
  struct Case {
    double tex, column, width;
    rotdiag::Method method;
    double tolerance;  // relative, in T and N
  };
  // Thin to a main line of tau0 ~ 15; the diagram only where the lines are
  // thin (1e10 cm-2: tau0 ~ 3e-5), its thin W then off by tau0 / 2^1.5.
  const Case cases[] = {
      {20.0, 1e14, 0.5, rotdiag::Method::lte, 1e-7},
      {15.0, 3e15, 0.5, rotdiag::Method::lte, 1e-7},
      {40.0, 5e14, 2.0, rotdiag::Method::lte, 1e-7},
      {20.0, 1e14, 0.5, rotdiag::Method::opacity, 1e-7},
      {15.0, 3e15, 0.5, rotdiag::Method::opacity, 1e-7},
      {20.0, 1e10, 0.5, rotdiag::Method::diagram, 3e-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rotdiag::method_name(c.method)) + " at " + shortest(c.tex) +
                 " K, " + shortest(c.column) + " cm-2, " + shortest(c.width) + " km/s");
    Groups g(nh3_model(),
             std::string("label,fmin_ghz,fmax_ghz,w_kkms\n(1;1),") + group_11 + ",1\n(2;2)," +
                 group_22 + ",1\n",
             c.width);
    ASSERT_EQ(g.problem.lines.size(), 2u);
    EXPECT_EQ(g.problem.lines[0].group->lines.size(), 6u);
    EXPECT_EQ(g.problem.lines[1].group->lines.size(), 7u);
    g.measure_model(c.column, c.tex);
    const rotdiag::Fit f = rotdiag::fit_method(g.problem, c.method);
    ASSERT_EQ(f.status, rotdiag::FitStatus::done) << f.why;
    EXPECT_TRUE(f.converged);
    EXPECT_TRUE(close(f.t_k, c.tex, c.tolerance));
    EXPECT_TRUE(close(std::exp(f.ln_n), c.column, c.tolerance));
    EXPECT_GT(f.var_t, 0.0);
    EXPECT_GT(f.var_ln_n, 0.0);
  }
}

TEST(WindowGroups, SumOfSingleLineWIsWrongWhereTheGroupIsThick) {
  // What the exact window gives and the sum of the lines' own W: equal
  // when thin, apart when the main line's two components (85 m/s apart)
  // saturate together.
  Groups g(nh3_model(), std::string("fmin_ghz,fmax_ghz,w_kkms\n") + group_11 + ",1\n", 0.5);
  const rotdiag::Group& group = *g.problem.lines[0].group;
  for (const double column : {1e10, 3e15}) {
    SCOPED_TRACE(column);
    const lte::PartitionValue q = g.partition.at(15.0);
    const double exact = rotdiag::group_w(g.problem, group, column, 15.0, q).w_kkms;
    double separate = 0.0;
    for (std::size_t k = 0; k < group.lines.size(); ++k)
      separate += group.measure[k] *
                  lte::line_at(g.model.lines[group.lines[k]], q, 15.0, column, {0.5, 2.725}).w_kkms;
    if (column < 1e12)
      EXPECT_TRUE(close(exact, separate, 1e-4));
    else
      EXPECT_LT(exact, 0.9 * separate);
  }
}

TEST(WindowGroups, DiagramOfTwoGroupsAsWorkedOutByHand) {
  // nh3_groups_reference.py: T = 21.576309851 K, ln(N/Q(T)) = 27.8332073977,
  // N = 4.06023960612e13 cm-2; E* of (1,1) 24.4064950232 K.
  Groups g(nh3_model(),
           std::string("label,fmin_ghz,fmax_ghz,w_kkms,sigma_kkms\n(1;1),") + group_11 +
               ",2.5,0.1\n(2;2)," + group_22 + ",0.6,0.05\n",
           0.0);
  const rotdiag::Fit f = rotdiag::fit_method(g.problem, rotdiag::Method::diagram);
  ASSERT_EQ(f.status, rotdiag::FitStatus::done) << f.why;
  EXPECT_TRUE(close(f.t_k, 21.576309851, 1e-9));
  EXPECT_TRUE(close(f.ln_n - g.partition.at(f.t_k).ln_q, 27.8332073977, 1e-9));
  EXPECT_TRUE(close(std::exp(f.ln_n), 4.06023960612e13, 1e-9));
  EXPECT_TRUE(close(f.lines[0].eu_k, 24.4064950232, 1e-10));
  EXPECT_TRUE(close(f.lines[1].eu_k, 65.5870783494, 1e-10));
}

TEST(WindowGroups, ABlendOfLinesOfDifferentEnergiesInTheDiagram) {
  // CO 1-0 and 2-1 (5.5 and 16.6 K) in one window from 100 to 240 GHz,
  // its velocity axis about 170 GHz: the 1-0 line counts 115/170 of its
  // W, 2-1 231/170.  Measured W from the exact window integral at a thin
  // column; the diagram, with its point at the weighted E_u, and the LTE
  // fit find T and N again, with the other lines as rows of their own.
  Groups g(rotdiag_test::co_model(),
           "label,fmin_ghz,fmax_ghz,w_kkms\nblend,100,240,1\n3 - 2,,,1\n4 - 3,,,1\n5 - 4,,,1\n", 1.0);
  ASSERT_EQ(g.problem.lines.size(), 4u);
  EXPECT_EQ(g.problem.lines[0].group->lines.size(), 2u);
  EXPECT_EQ(g.problem.lines[0].group->window.reference_hz, 170e9);
  g.measure_model(1e10, 25.0);
  for (const rotdiag::Method method : {rotdiag::Method::diagram, rotdiag::Method::lte}) {
    SCOPED_TRACE(rotdiag::method_name(method));
    const rotdiag::Fit f = rotdiag::fit_method(g.problem, method);
    ASSERT_EQ(f.status, rotdiag::FitStatus::done) << f.why;
    const double tolerance = method == rotdiag::Method::lte ? 1e-7 : 1e-5;
    EXPECT_TRUE(close(f.t_k, 25.0, tolerance));
    EXPECT_TRUE(close(std::exp(f.ln_n), 1e10, tolerance));
    // The blend stands between its lines' energies, nearer the one that
    // gives more of its W at 25 K.
    EXPECT_GT(f.lines[0].eu_k, g.model.lines[0].eu_k);
    EXPECT_LT(f.lines[0].eu_k, g.model.lines[1].eu_k);
    EXPECT_GT(f.lines[0].eu_k, 0.5 * (g.model.lines[0].eu_k + g.model.lines[1].eu_k));
  }
}

TEST(WindowGroups, RowsNamingWindowsAreRead) {
  const molfile::Model m = nh3_model();
  const double c = 299792.458;
  struct Case {
    std::string text;
    double rest_ghz;  // --rest
    double lo_hz, hi_hz, reference_hz;
    std::string label;
    std::size_t lines;
  };
  const Case cases[] = {
      {"fmin_ghz,fmax_ghz,w_kkms\n23.6915,23.6975,1\n", 0, 23.6915e9, 23.6975e9, 23.6945e9,
       "23.6915 to 23.6975 GHz", 6},
      // --rest sets the axis of a frequency window too.
      {"label,fmin_ghz,fmax_ghz,w_kkms\n\"(1,1)\",23.6915,23.6975,1\n", 23.6944955, 23.6915e9,
       23.6975e9, 23.6944955e9, "(1,1)", 6},
      // Velocities in the radio convention: the higher one is the lower edge.
      {"vmin_kms,vmax_kms,w_kkms\n-30,30,1\n", 23.6944955, 23.6944955e9 * (1 - 30 / c),
       23.6944955e9 * (1 + 30 / c), 23.6944955e9, "-30 to 30 km/s about 23.6944955 GHz", 6},
      // A row's rest_ghz wins over --rest.
      {"vmin_kms,vmax_kms,rest_ghz,w_kkms\n-10,10,23.7226333,1\n", 23.6944955,
       23.7226333e9 * (1 - 10 / c), 23.7226333e9 * (1 + 10 / c), 23.7226333e9,
       "-10 to 10 km/s about 23.7226333 GHz", 3},
  };
  for (const Case& x : cases) {
    SCOPED_TRACE(x.text);
    rotdiag::MeasuredFile out;
    molfile::ReadError err;
    ASSERT_TRUE(rotdiag::read_measured(x.text, m, 1.0, out, err, {x.rest_ghz, 0.0})) << err.what;
    ASSERT_EQ(out.lines.size(), 1u);
    const rotdiag::Group& g = *out.lines[0].group;
    EXPECT_TRUE(close(g.window.lo_hz, x.lo_hz, 1e-15));
    EXPECT_TRUE(close(g.window.hi_hz, x.hi_hz, 1e-15));
    EXPECT_TRUE(close(g.window.reference_hz, x.reference_hz, 1e-15));
    EXPECT_EQ(g.shown.label, x.label);
    EXPECT_EQ(g.lines.size(), x.lines);
    for (std::size_t k = 0; k < g.lines.size(); ++k)
      EXPECT_DOUBLE_EQ(g.measure[k], m.lines[g.lines[k]].freq_hz / g.window.reference_hz);
  }
}

TEST(WindowGroups, WithAWidthALineOnTheEdgeCountsItsShare) {
  // The window ends at the (1,1) main line's centre: half of it (and of
  // its neighbour 6.7 kHz above, a little less) counts; the inner
  // satellite 0.6 MHz above, 15 FWHM of 0.5 km/s away, does not.
  const molfile::Model m = nh3_model();
  rotdiag::MeasuredFile out;
  molfile::ReadError err;
  ASSERT_TRUE(rotdiag::read_measured("fmin_ghz,fmax_ghz,w_kkms\n23.69,23.6944955,1\n", m, 1.0,
                                     out, err, {0.0, 0.5}))
      << err.what;
  const rotdiag::Group& g = *out.lines[0].group;
  ASSERT_EQ(g.lines.size(), 4u);
  const double main_share = g.measure[2] * g.window.reference_hz / m.lines[g.lines[2]].freq_hz;
  EXPECT_NEAR(main_share, 0.5, 1e-12);
  EXPECT_GT(g.measure[3], 0.0);
  EXPECT_LT(g.measure[3], 0.5);
}

TEST(WindowGroups, WindowsThatCannotBeMeasuredAreRefusedWithTheirLine) {
  const molfile::Model m = nh3_model();
  struct Case {
    std::string text;
    int line;
    std::string what;  // a part of the message
  };
  const Case cases[] = {
      {"fmin_ghz,fmax_ghz,w_kkms\n23.6915,23.6975,1\n23.70,23.71,1\n", 3,
       "the window 23.7 to 23.71 GHz holds no line of the molecule (the nearest, "
       "\"1,1,1,1 - 1,1,0,0\", is at 23.6960407 GHz)"},
      {"fmin_ghz,fmax_ghz,w_kkms\n23.6975,23.6915,1\n", 2,
       "fmin_ghz 23.6975 is not below fmax_ghz 23.6915"},
      {"fmin_ghz,w_kkms\n23.6975,1\n", 1, "the header names fmin_ghz without fmax_ghz"},
      {"fmin_ghz,fmax_ghz,w_kkms\n23.6915,,1\n", 2,
       "fmax_ghz is blank: a window needs both its edges"},
      {"vmin_kms,vmax_kms,w_kkms\n-30,30,1\n", 2,
       "a window in velocity needs a rest frequency: a rest_ghz column or --rest"},
      {"fmin_ghz,fmax_ghz,vmin_kms,vmax_kms,w_kkms\n23.6915,23.6975,-3,3,1\n", 2,
       "the row gives a window both in frequency and in velocity: give one"},
      {"label,fmin_ghz,fmax_ghz,w_kkms\na,23.6915,23.6975,1\nb,23.6960,23.6990,1\n", 3,
       "the window \"b\" overlaps the window of line 2: what lies in both would be counted twice"},
      {"label,fmin_ghz,fmax_ghz,w_kkms\nb,23.6960,23.6990,1\na,23.6915,23.6975,1\n", 3,
       "the window \"a\" overlaps the window of line 2"},
      {"label,fmin_ghz,fmax_ghz,w_kkms\n(1;1),23.6915,23.6975,1\n\"1,1,1,2 - 1,1,0,2\",,,1\n", 3,
       "the line \"1,1,1,2 - 1,1,0,2\" lies in the window \"(1;1)\" of line 2: its W would be "
       "counted twice"},
      {"label,fmin_ghz,fmax_ghz,w_kkms\n\"1,1,1,2 - 1,1,0,2\",,,1\n(1;1),23.6915,23.6975,1\n", 3,
       "the window \"(1;1)\" holds the line \"1,1,1,2 - 1,1,0,2\", measured on line 2"},
      {"fmin_ghz,fmax_ghz,w_kkms\n23.6915,23.6975,-1\n", 2, "w_kkms -1 is not above 0"},
  };
  for (const Case& x : cases) {
    SCOPED_TRACE(x.text);
    rotdiag::MeasuredFile out;
    molfile::ReadError err;
    EXPECT_FALSE(rotdiag::read_measured(x.text, m, 1.0, out, err, {0.0, 0.0}));
    EXPECT_EQ(err.line, x.line);
    EXPECT_NE(err.what.find(x.what), std::string::npos) << err.what;
  }
}

TEST(WindowGroups, LinesAndWindowsInOneFileFitTogether) {
  // Lines and windows in one file: (1,1) as a window, the three main
  // components of (2,2) as a window, its four satellites as lines.
  Groups g(nh3_model(),
           std::string("label,freq_ghz,fmin_ghz,fmax_ghz,w_kkms\n(1;1),,") + group_11 +
               ",1\n,23.7205854,,,1\n,23.7213364,,,1\n(2;2) main,,23.7220,23.7232,1\n"
               ",23.7239302,,,1\n,23.7246812,,,1\n",
           0.5);
  ASSERT_EQ(g.problem.lines.size(), 6u);
  EXPECT_EQ(g.problem.lines[3].group->lines.size(), 3u);
  g.measure_model(8e14, 18.0);
  for (const rotdiag::Method method : {rotdiag::Method::opacity, rotdiag::Method::lte}) {
    SCOPED_TRACE(rotdiag::method_name(method));
    const rotdiag::Fit f = rotdiag::fit_method(g.problem, method);
    ASSERT_EQ(f.status, rotdiag::FitStatus::done) << f.why;
    EXPECT_TRUE(close(f.t_k, 18.0, 1e-7));
    EXPECT_TRUE(close(std::exp(f.ln_n), 8e14, 1e-7));
    EXPECT_EQ(f.dof, 4u);
  }
}

TEST(WindowGroups, OneGroupSplitIntoItsMainLineAndSatellites) {
  // (1,1) alone, in three windows: the outer and inner satellites below
  // the main line, the main line, the satellites above.  All share one
  // upper energy, so thin lines say nothing of T: no fit may report one
  // (a sigma of T a thousand times T at least).  Thick, the main line
  // saturates against its satellites, and their ratio gives the optical
  // depth, hence T and N, from the one group.
  const std::string text =
      "label,fmin_ghz,fmax_ghz,w_kkms\nbelow,23.6920,23.6940,1\nmain,23.6940,23.6950,1\n"
      "above,23.6950,23.6970,1\n";
  {
    Groups g(nh3_model(), text, 0.5);
    g.measure_model(1e10, 20.0);
    // The components' upper energies differ by parts in 10^5 K (h nu / k
    // of their splitting): a fit may stop at the minimum that the exact
    // W give it, but then its sigma says T is not known.
    for (const rotdiag::Method method : {rotdiag::Method::lte, rotdiag::Method::diagram}) {
      SCOPED_TRACE(rotdiag::method_name(method));
      const rotdiag::Fit f = rotdiag::fit_method(g.problem, method);
      if (f.status == rotdiag::FitStatus::done)
        EXPECT_GT(std::sqrt(f.var_t), 1000.0 * f.t_k);
      else
        EXPECT_FALSE(f.why.empty());
    }
  }
  {
    Groups g(nh3_model(), text, 0.5);
    g.measure_model(3e15, 12.0);
    const rotdiag::Fit lte = rotdiag::fit_method(g.problem, rotdiag::Method::lte);
    ASSERT_EQ(lte.status, rotdiag::FitStatus::done) << lte.why;
    EXPECT_TRUE(close(lte.t_k, 12.0, 1e-6));
    EXPECT_TRUE(close(std::exp(lte.ln_n), 3e15, 1e-6));
  }
}

TEST(WindowGroups, TheProgramReadsWindowsAndTellsTheRowItRefuses) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "nh3.cat", testsupport::read_file(fixtures / "nh3.cat"));
  testsupport::write_file(dir / "q.txt", testsupport::read_file(fixtures / "nh3_q.txt"));
  // The groups at 18 K and 8e14 cm-2 (FWHM 0.5 km/s), sigma 5 %, two
  // windows in velocity about each group's main line, two satellites of
  // (2,2) as lines of their own.
  Groups g(nh3_model(),
           "label,vmin_kms,vmax_kms,rest_ghz,freq_ghz,w_kkms\n(1;1),-30,30,23.6944955,,1\n"
           "(2;2),-10,10,23.7226333,,1\n,,,,23.7213364,1\n,,,,23.7239302,1\n",
           0.5);
  g.measure_model(8e14, 18.0);
  std::string csv = "label,vmin_kms,vmax_kms,rest_ghz,freq_ghz,w_kkms,sigma_kkms\n";
  const char* rows[] = {"(1;1),-30,30,23.6944955,", "(2;2),-10,10,23.7226333,", ",,,,23.7213364",
                        ",,,,23.7239302"};
  for (std::size_t i = 0; i < 4; ++i)
    csv += std::string(rows[i]) + "," + shortest(g.problem.lines[i].w_kkms) + "," +
           shortest(g.problem.lines[i].sigma_kkms) + "\n";
  testsupport::write_file(dir / "m.csv", csv);
  const auto r = rotdiag_test::run_rotdiag(
      dir, {"-m", "lte", "-w", "0.5", "--match", "0.1", "--json", "--partition-table", "q.txt",
            "nh3.cat", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_TRUE(close(doc["t_k"].get<double>(), 18.0, 1e-6));
  EXPECT_TRUE(close(doc["n_cm2"].get<double>(), 8e14, 1e-6));
  EXPECT_EQ(doc["lines"][0]["label"], "(1;1)");
  EXPECT_TRUE(doc["lines"][0]["gu"].is_null());
  EXPECT_TRUE(doc["lines"][0]["upper"].is_null());
  EXPECT_EQ(doc["lines"][0]["freq_ghz"].get<double>(), 23.6944955);
  EXPECT_TRUE(close(doc["lines"][0]["eu_k"].get<double>(), 24.4065, 1e-5));

  // Refused: the row and why, status 1, nothing written.
  testsupport::write_file(dir / "empty.csv",
                          "fmin_ghz,fmax_ghz,w_kkms,sigma_kkms\n23.6915,23.6975,1,0.1\n"
                          "23.70,23.71,1,0.1\n");
  const auto refused = rotdiag_test::run_rotdiag(
      dir, {"--partition-table", "q.txt", "nh3.cat", "empty.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.rfind("rotdiag: empty.csv:3: the window 23.7 to 23.71 GHz holds no line", 0),
            0u)
      << refused.err;

  const auto help = rotdiag_test::run_rotdiag(dir, {"--help"});
  EXPECT_NE(help.out.find("fmin_ghz,fmax_ghz"), std::string::npos);
  EXPECT_NE(help.out.find("--rest"), std::string::npos);
}

}  // namespace
