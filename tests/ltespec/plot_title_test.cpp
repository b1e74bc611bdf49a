// The spectrum's plot read back by pdftotext: its title (the molecules by
// default, --title, the model file's title), the lines named over their
// peaks, and the note on a spectrum below 1 uK.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ltespec_test_support.hpp"

namespace {

using ltespec_test::copy_examples;
using ltespec_test::find_program;
using ltespec_test::run_ltespec;
using testsupport::TempDir;

// Draws the spectrum to s.pdf in dir, then has pdftotext write the page's text to standard output
// ("-"), which is returned. Each call reuses the name s.pdf, so the text belongs to the latest
// run.
std::string pdf_text(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.end(), {"--plot", "s.pdf"});
  const auto r = run_ltespec(dir, args);
  // EXPECT, not ASSERT: gtest's fatal assertions need a function returning void.
  EXPECT_EQ(r.status, 0) << r.err;
  testsupport::Launch launch;
  launch.args = {"s.pdf", "-"};
  launch.dir = dir.path();
  const auto text = testsupport::run(find_program("pdftotext"), launch, "");
  EXPECT_EQ(text.status, 0) << text.err;
  return text.out;
}

TEST(PlotText, TitleLabelsAndFaintNote) {
  // Must come first, as pdf_text launches whatever path find_program returns.
  if (find_program("pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  TempDir dir;
  copy_examples(dir, {"hfx.cat", "hfx_partition.txt", "hyperfine.toml", "co.lamda"});
  {
    // The inner scope closes the stream, so the model is flushed to disk before ltespec reads it.
    std::ofstream titled((dir / "titled.toml").c_str());
    titled << "[spectrum]\nband = \"115.26:115.29\"\nchannel = 0.1\ntitle = \"From the file\"\n"
              "[[component]]\nfile = \"co.lamda\"\ncolumn_cm2 = 1e16\ntex_k = 20\nfwhm_kms = 1\n";
  }
  const std::vector<std::string> co = {"-N", "1e16", "-T", "20", "-w", "1",
                                       "--band", "115.26:115.29", "--channel", "0.1",
                                       "co.lamda"};
  // The band and line of co with 1e2 in place of 1e16 for -N, fourteen orders of magnitude less
  // gas.
  const std::vector<std::string> faint = {"-N", "1e2", "-T", "3", "-w", "1",
                                          "--band", "115.26:115.29", "--channel", "0.1",
                                          "co.lamda"};
  // Takes a by value, so co itself stays without a --title.
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* what;
    std::vector<std::string> args;
    // Substrings of the page text. The newline in "CO\n" tells the title from the label "CO 1 -
    // 0", where a space follows CO.
    std::vector<std::string> present, absent;
  } cases[] = {
      {"the molecules by default", {"--model", "hyperfine.toml"},
       {"hfx\n", "hfx 1,2 - 0,1", "hfx 1,1 - 0,1", "hfx 1,0 - 0,1"}, {"LTE spectrum", "below 1"}},
      {"a line named over its peak", co, {"CO\n", "CO 1 - 0"}, {"LTE spectrum"}},
      {"--title", plus(co, {"--title", "Orion KL, 3 mm"}), {"Orion KL, 3 mm"}, {"LTE spectrum"}},
      {"the model file's title", {"--model", "titled.toml"}, {"From the file"}, {}},
      {"--title over the model file's", {"--model", "titled.toml", "--title", "Given"},
       {"Given"}, {"From the file"}},
      // ... on a scale of +-1 uK, not stretched to its 1e-14 K of rounding.
      {"a spectrum below 1 uK", faint, {"The whole spectrum is below 1 µK", "1.0×10−6"},
       {"CO 1 - 0", "10−14", "10−15"}},
  };
  for (const auto& c : cases) {
    const std::string text = pdf_text(dir, c.args);
    for (const std::string& s : c.present)
      EXPECT_NE(text.find(s), std::string::npos) << c.what << ": no \"" << s << "\" in\n" << text;
    // An absent string passes if misspelt, so the exponents need the same minus sign as the
    // "1.0×10−6" that must be found.
    for (const std::string& s : c.absent)
      EXPECT_EQ(text.find(s), std::string::npos) << c.what << ": \"" << s << "\" in\n" << text;
  }
}

}  // namespace
