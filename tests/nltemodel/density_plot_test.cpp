// --plot: T_ex against the density of the one partner that varies - what
// the figure holds, the grids it refuses, and the file it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../nlte/nlte_fixtures.hpp"
#include "nltemodel/density_plot.hpp"
#include "support/process.hpp"

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

testsupport::ProcessResult run(const TempDir& dir, const std::vector<std::string>& args) {
  return testsupport::run_process(NLTEMODEL_PATH, "", dir.path(), 60, args);
}

nltemodel::DensityOption density(int id, const char* given, std::vector<double> values) {
  nltemodel::DensityOption d;
  d.id = id;
  d.given = given;
  d.values = std::move(values);
  return d;
}

// One model's results for two lines, given in the order `order` (as
// --sort would have put them).
nltemodel::ModelResult model(double n_h2, double tex_first, double tex_second,
                             std::vector<std::size_t> order, bool converged = true) {
  nltemodel::ModelResult m;
  m.t_kin = 20;
  m.densities = {1e3, n_h2};
  m.column = 1e14;
  m.converged = converged;
  m.order = order;
  for (const std::size_t line : order) {
    nlte::LineOutput out;
    out.tex = line == 0 ? tex_first : tex_second;
    m.lines.push_back(out);
  }
  return m;
}

// The curves follow each line whatever order the models list them in; a
// model that did not converge leaves a gap; x is log10 of the density of
// the partner that varies, not of the one before it.
TEST(DensityPlot, CurvesFollowTheLinesAndTheVaryingPartner) {
  nltemodel::Options options;
  options.temperatures = {20};
  options.columns = {1e14};
  options.densities = {density(4, "e", {1e3}), density(1, "H2", {1e2, 1e4, 1e6})};
  ASSERT_EQ(nltemodel::density_plot_refusal(options), "");
  molfile::Model mol;
  mol.name = "XY";
  mol.lines.resize(2);
  mol.lines[0].label = "1 - 0";
  mol.lines[1].label = "2 - 1";
  nltemodel::RunShape run;
  run.options = &options;
  run.model = &mol;
  run.lines = {&mol.lines[0], &mol.lines[1]};

  nltemodel::DensityPlot plot(run);
  plot.see(model(1e2, 3.0, 4.0, {0, 1}));
  plot.see(model(1e4, 9.0, 7.0, {1, 0}, false));
  plot.see(model(1e6, 19.0, 18.0, {1, 0}));
  const plot::Figure fig = plot.figure();

  const std::vector<double> log_n = {2.0, 4.0, 6.0};
  std::vector<const plot::Series*> curves;
  for (const plot::Series& s : fig.series)
    if (!s.label.empty() && !s.muted) curves.push_back(&s);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0]->label, "1 - 0");
  EXPECT_EQ(curves[1]->label, "2 - 1");
  const double expected[2][3] = {{3.0, NAN, 19.0}, {4.0, NAN, 18.0}};
  for (std::size_t c = 0; c < 2; ++c) {
    ASSERT_EQ(curves[c]->x.size(), 3u);
    ASSERT_EQ(curves[c]->y.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(curves[c]->x[i], log_n[i]);
      if (std::isnan(expected[c][i]))
        EXPECT_TRUE(std::isnan(curves[c]->y[i])) << c << ' ' << i;
      else
        EXPECT_EQ(curves[c]->y[i], expected[c][i]) << c << ' ' << i;
    }
  }
  // T_kin drawn across, and the fixed density said in the notes.
  ASSERT_TRUE(fig.series.front().muted);
  EXPECT_EQ(fig.series.front().y, (std::vector<double>{20, 20, 20}));
  EXPECT_NE(fig.x_label.find("n(H_2)"), std::string::npos) << fig.x_label;
  bool noted = false;
  for (const std::string& note : fig.notes) noted = noted || note == "n(e^-) = 1000 cm^{-3}";
  EXPECT_TRUE(noted);
}

// A grid that is not one partner's densities cannot be drawn as a curve
// against it: a usage error, nothing written.
TEST(DensityPlot, OtherGridsAreUsageErrors) {
  TempDir dir;
  write_file(dir / "rotor.dat", nlte_test::rotor);
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"-T", "10,20", "-n", "pH2=1e2,1e4", "-N", "1e14"}, "give one -T and one -N value"},
      {{"-T", "20", "-n", "pH2=1e2,1e4", "-N", "1e13,1e14"}, "give one -T and one -N value"},
      {{"-T", "20", "-n", "pH2=1e3", "-N", "1e14"}, "give it two densities or more"},
      {{"-T", "20", "-n", "pH2=1e2,1e4", "-n", "oH2=1,2", "-N", "1e14"},
       "give the others one value each"},
      {{"-T", "20", "-n", "pH2=0,1e4", "-N", "1e14"}, "every pH2 density must be above 0"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    for (const char* arg : {"--plot", "t.png", "rotor.dat"}) args.push_back(arg);
    const auto r = run(dir, args);
    EXPECT_EQ(r.status, 2) << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.said;
    EXPECT_FALSE(std::filesystem::exists(dir / "t.png")) << c.said;
  }
  const std::vector<std::string> grid = {"-T", "20", "-n", "pH2=1e2,1e4", "-N", "1e14"};
  const struct {
    std::vector<std::string> args;
    const char* said;
  } names[] = {
      {{"--plot", "t.gif"}, "must end in .png, .pdf or .svg"},
      {{"--plot", "-"}, "must end in .png, .pdf or .svg"},
      {{"--plot", "t.png", "-o", "./t.png"}, "--plot names a file that -o writes"},
  };
  for (const auto& c : names) {
    std::vector<std::string> args = grid;
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("rotor.dat");
    const auto r = run(dir, args);
    EXPECT_EQ(r.status, 2) << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "t.png"));
}

// The figure beside the table or CSV, which it leaves as it was; the
// same bytes for any -j; drawn too when a model did not converge (status
// 3), with a gap where it would be.
TEST(DensityPlot, WrittenBesideTheOutput) {
  TempDir dir;
  write_file(dir / "rotor.dat", nlte_test::rotor);
  const std::vector<std::string> grid = {"-T", "20", "-n", "pH2=1e1:1e7:x10", "-n", "oH2=1e3",
                                         "-N", "1e14", "--csv"};
  std::vector<std::string> plain = grid, one = grid, two = grid;
  plain.push_back("rotor.dat");
  for (const char* arg : {"-j", "1", "--plot", "one.png", "-o", "one.csv", "rotor.dat"})
    one.push_back(arg);
  for (const char* arg : {"-j", "2", "--plot", "two.png", "rotor.dat"}) two.push_back(arg);
  const auto p = run(dir, plain), a = run(dir, one), b = run(dir, two);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(read_file(dir / "one.csv"), p.out);
  EXPECT_EQ(b.out, p.out);
  const std::string png = read_file(dir / "one.png");
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(read_file(dir / "two.png"), png);

  std::vector<std::string> svg = grid;
  for (const char* arg : {"--max-iterations", "1", "--plot", "t.svg", "rotor.dat"})
    svg.push_back(arg);
  const auto c = run(dir, svg);
  EXPECT_EQ(c.status, 3) << c.err;
  EXPECT_NE(read_file(dir / "t.svg").find("<svg"), std::string::npos);
}

}  // namespace
