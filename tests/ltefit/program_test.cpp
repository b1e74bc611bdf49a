// ltefit run as a process: help and version, usage errors (one line,
// status 2), a bad model named by FILE:LINE, the report, the JSON, the
// model CSV and the plot read back, and a fit with no answer (status 1,
// sigma null, no model written).
#include <gtest/gtest.h>

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ltefit_test_support.hpp"

namespace {

using ltefit_test::run_ltefit;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

const char* const blend_model = R"([spectrum]
band = "115.2685:115.2740"
channel = 0.05

[[component]]
name = "near"
file = "co.lamda"
tex_k = 15
column_cm2 = { start = 1e16, min = 1e12, max = 1e19 }
vlsr_kms = { start = -2, min = -8, max = 8 }
fwhm_kms = { start = 1.5, min = 0.2, max = 6 }

[[component]]
name = "far"
file = "co.lamda"
tex_k = { same_as = "near" }
column_cm2 = { start = 1e16, min = 1e12, max = 1e19 }
vlsr_kms = { start = 2, min = -8, max = 8 }
fwhm_kms = { start = 1.5, min = 0.2, max = 6 }
)";

// The blend's model file beside co.lamda, and its spectrum plus noise as
// obs.csv, in `dir`.
void write_blend(const TempDir& dir) {
  write_file(dir / "co.lamda", read_file(ltefit_test::examples / "co.lamda"));
  // The band has no observed spectrum in the model file: ltefit takes
  // --observed.
  write_file(dir / "blend.toml", blend_model);
  // The spectrum comes from the same model code that the program fits with, built in this process
  // from the same text, so only the noise separates the data from a perfect fit.
  auto s = ltefit_test::set_up(blend_model);
  // The values follow the order of the free parameters: column density, velocity and width of
  // "near", then the same three of "far". Neither tex_k is listed, since one is held at 15 and the
  // other is tied to it. The fixed seed gives each test that calls this the same noise.
  s->observe({2e15, -1.0, 1.2, 6e14, 1.5, 2.0}, 0.05, 3);
  std::string csv = "freq_ghz,tb_k\n";
  for (std::size_t i = 0; i < s->grid.count; ++i) {
    char row[96];
    // Nine decimals of a GHz resolve 1 Hz, far finer than the 0.05 MHz channels, and 17
    // significant digits bring each temperature back to the same double.
    std::snprintf(row, sizeof row, "%.9f,%.17g\n", s->grid.centre(i) / 1e9, s->problem.data[i]);
    csv += row;
  }
  write_file(dir / "obs.csv", csv);
}

TEST(Program, HelpAndVersion) {
  TempDir dir;
  const auto h = run_ltefit(dir, {"--help"});
  EXPECT_EQ(h.status, 0);
  for (const char* word : {"--model", "--observed", "--window", "--rms", "--mc", "--plot"})
    EXPECT_NE(h.out.find(word), std::string::npos) << word;
  const auto v = run_ltefit(dir, {"--version"});
  EXPECT_EQ(v.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test; the version
  // number after it is left open.
  EXPECT_EQ(v.out.rfind("ltefit (rotlines) ", 0), 0u) << v.out;
}

TEST(Program, UsageErrorsAreOneLineAndStatusTwo) {
  TempDir dir;
  write_blend(dir);
  // Apart from the first two, the cases name a good model and spectrum, so that only the option
  // under test can be at fault. "a.out" and "./a.out" are one file spelled two ways, so comparing
  // the arguments as plain text would miss the clash.
  const struct {
    std::vector<std::string> args;
    const char* what;
  } cases[] = {
      {{"--observed", "obs.csv"}, "--model"},
      {{"--model", "blend.toml"}, "no observed spectrum"},
      {{"--model", "blend.toml", "--observed", "obs.csv", "--window", "5:1"}, "--window"},
      {{"--model", "blend.toml", "--observed", "obs.csv", "--window", "-3:3km/s"}, "--rest"},
      {{"--model", "blend.toml", "--observed", "obs.csv", "--plot", "fit.txt"}, ".png, .pdf or .svg"},
      {{"--model", "blend.toml", "--observed", "obs.csv", "--json", "a.out", "-o", "./a.out"},
       "name one file"},
      {{"--model", "blend.toml", "--observed", "obs.csv", "--seed", "3"}, "needs --mc"},
      {{"--model", "blend.toml", "--observed", "obs.csv", "--rms", "-1"}, "--rms"},
      {{"--model", "blend.toml", "--observed", "obs.csv", "--mc", "0.5"}, "--mc"},
  };
  for (const auto& c : cases) {
    const auto r = run_ltefit(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("ltefit: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    // Exactly one newline means that neither a usage text nor a second message follows the error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Program, BadModelsAreNamedByFileAndLine) {
  TempDir dir;
  write_blend(dir);
  const struct {
    std::string text;
    const char* where;
    int status;
  } cases[] = {
      // A value ltespec's reader refuses, on its line.
      {std::string(blend_model) + "colour = 3\n", "bad.toml:20:", 2},
      // A tie to nothing (ltefit's to judge), and a start outside its
      // bounds (the reader's): on their lines.
      {std::string(blend_model).replace(std::string(blend_model).find("same_as = \"near\""), 16,
                                        "same_as = \"nowhere\""),
       "bad.toml:16:", 1},
      {std::string(blend_model).replace(std::string(blend_model).find("start = -2"), 10, "start = 9"),
       "bad.toml:10:", 2},
  };
  for (const auto& c : cases) {
    write_file(dir / "bad.toml", c.text);
    const auto r = run_ltefit(dir, {"--model", "bad.toml", "--observed", "obs.csv"});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(std::string("ltefit: ") + c.where, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(Program, TheBlendFittedWithItsOutputs) {
  TempDir dir;
  write_blend(dir);
  // Without --rms the program has to estimate the noise itself, which the report text checked
  // below confirms. The seed makes the 20 Monte-Carlo refits repeatable.
  const auto r = run_ltefit(dir, {"--model", "blend.toml", "--observed", "obs.csv", "--json",
                                  "fit.json", "-o", "model.csv", "--plot", "fit.png", "--mc",
                                  "20", "--seed", "4"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("converged: yes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("estimated from the"), std::string::npos) << r.out;
  // The tie leads to a held value, not a fitted one, so the report shows near's 15 for it and the
  // JSON lists six parameters, not seven.
  EXPECT_NE(r.out.find("tied: tex_k(far) = 15"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("correlation:"), std::string::npos) << r.out;

  const auto doc = nlohmann::json::parse(read_file(dir / "fit.json"));
  EXPECT_TRUE(doc["converged"].get<bool>());
  for (const char* key : {"parameters", "correlation", "chi2_red", "channels", "free_parameters",
                          "iterations", "evaluations", "rms_k", "monte_carlo"})
    EXPECT_TRUE(doc.contains(key)) << key;
  ASSERT_EQ(doc["parameters"].size(), 6u);
  for (const auto& p : doc["parameters"]) {
    EXPECT_TRUE(p["sigma"].is_number()) << p.dump();
    // Null here means that the value did not stop at either of its bounds.
    EXPECT_TRUE(p["bound_hit"].is_null());
    EXPECT_EQ(p["mc_percentiles"].size(), 3u);
  }
  // The band is 5.5 MHz wide and a channel 0.05 MHz: 5.5 / 0.05 = 110, all of them fitted as no
  // window is given.
  EXPECT_EQ(doc["channels"].get<int>(), 110);

  const std::string csv = read_file(dir / "model.csv");
  EXPECT_EQ(csv.rfind("freq_ghz,", 0), 0u) << csv.substr(0, 80);

  const std::string png = (dir / "fit.png").string();
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  // Cairo reports a missing or unreadable PNG through the surface's status, not by a null pointer,
  // so the status is checked before the size.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 1000);
  EXPECT_EQ(cairo_image_surface_get_height(image), 700);
  cairo_surface_destroy(image);
}

TEST(Program, NoAnswerIsStatusOneWithSigmaNullAndNoModel) {
  TempDir dir;
  write_blend(dir);
  // The noise is given, so the small evaluation budget is what stops the fit.
  const auto r = run_ltefit(dir, {"--model", "blend.toml", "--observed", "obs.csv", "--rms", "0.05",
                                  "--max-evaluations", "20", "--json", "fit.json", "-o",
                                  "model.csv"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("converged: no"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("evaluations"), std::string::npos) << r.err;
  // The JSON is written even when the fit fails, and its nulls keep a reader from taking the last
  // values tried for a result with errors.
  const auto doc = nlohmann::json::parse(read_file(dir / "fit.json"));
  EXPECT_FALSE(doc["converged"].get<bool>());
  EXPECT_TRUE(doc["correlation"].is_null());
  for (const auto& p : doc["parameters"]) EXPECT_TRUE(p["sigma"].is_null());
  // The directory is new and write_blend makes no model.csv, so a file found here could only come
  // from the program.
  EXPECT_FALSE(std::filesystem::exists(dir / "model.csv"));
}

}  // namespace
