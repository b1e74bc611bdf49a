// A fit is an answer only at a genuine minimum: the LTE fit of lines that
// no temperature or column can give, and diagrams whose values cannot be
// formed, are refused with status 1 and their own reason; nothing is
// written but, where JSON was asked for, the verdict: converged false.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "rotdiag_test_support.hpp"

namespace {

using rotdiag_test::count_lines;
using rotdiag_test::run_rotdiag;
using testsupport::TempDir;
using testsupport::write_file;

TEST(FitVerdict, NoAnswerIsStatusOneWithItsReasonAndNothingWritten) {
  TempDir dir;
  write_file(dir / "co.lamda", testsupport::read_file(rotdiag_test::examples / "co.lamda"));
  const struct {
    std::string measured;
    std::vector<std::string> method;
    std::string reason;  // the message holds it
  } cases[] = {
      // Intensities rising with E_u: T runs off without end.
      {"label,w_kkms,sigma_kkms\n1 - 0,1,0.05\n2 - 1,4,0.2\n3 - 2,9,0.45\n4 - 3,16,0.8\n",
       {"-m", "lte", "-w", "2"}, "the fit has no minimum"},
      // Far more than any gas of 2 km/s can give.
      {"label,w_kkms,sigma_kkms\n1 - 0,1e7,1e5\n2 - 1,3e7,3e5\n3 - 2,2e7,2e5\n",
       {"-m", "lte", "-w", "2"}, ""},
      // Three non-detections: nothing pins N or T.
      {"label,w_kkms,sigma_kkms\n1 - 0,0,0.1\n2 - 1,0,0.1\n3 - 2,0,0.1\n",
       {"-m", "lte", "-w", "2"}, ""},
      // A W whose ln(N_u/g_u) cannot be formed: named by its row, never
      // "the same upper energy" nor a slope of NaN.
      {"label,w_kkms,sigma_kkms\n1 - 0,1,0.1\n2 - 1,1e308,1e300\n3 - 2,1,0.1\n", {},
       "row 3: ln(N_u/g_u) cannot be formed"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.measured);
    write_file(dir / "m.csv", k.measured);
    std::vector<std::string> args = k.method;
    for (const char* a : {"--json", "-o", "out.json", "--plot", "out.png", "co.lamda", "m.csv"})
      args.emplace_back(a);
    const auto r = run_rotdiag(dir, args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(count_lines(r.err), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("rotdiag: m.csv: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(k.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("same upper energy"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("nan"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
    // The JSON holds the verdict and the same reason, and no value.
    ASSERT_TRUE(std::filesystem::exists(dir / "out.json"));
    const auto doc = nlohmann::json::parse(testsupport::read_file(dir / "out.json"));
    EXPECT_EQ(doc.at("converged"), false);
    const std::string reason = doc.at("reason");
    EXPECT_NE(r.err.find(reason), std::string::npos) << reason;
    EXPECT_FALSE(doc.contains("t_k"));
    EXPECT_FALSE(doc.contains("n_cm2"));
    std::filesystem::remove(dir / "out.json");
    // The same verdict on standard output, whole: what a run leaves
    // pending there when it ends refused reaches it intact.
    std::vector<std::string> to_stdout = k.method;
    for (const char* a : {"--json", "co.lamda", "m.csv"}) to_stdout.emplace_back(a);
    const auto piped = run_rotdiag(dir, to_stdout);
    EXPECT_EQ(piped.status, 1);
    ASSERT_EQ(piped.out.rfind("{\n", 0), 0u) << piped.out;
    EXPECT_EQ(nlohmann::json::parse(piped.out).at("reason"), reason);
    // Without --json nothing is written.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(k.method.size()));
    const auto csv = run_rotdiag(dir, args);
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.err, r.err);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
  }
}

// rotdiag's outputs are all or nothing: a plot that cannot be made
// leaves the earlier -o file as it was.
TEST(FitVerdict, AFailedPlotLeavesTheOutputFileAsItWas) {
  TempDir dir;
  write_file(dir / "co.lamda", testsupport::read_file(rotdiag_test::examples / "co.lamda"));
  write_file(dir / "m.csv", testsupport::read_file(rotdiag_test::examples / "co_measured.csv"));
  write_file(dir / "out.txt", "old");
  const auto r = run_rotdiag(dir, {"-o", "out.txt", "--plot", "nosuch/d.png", "co.lamda", "m.csv"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(testsupport::read_file(dir / "out.txt"), "old");
}

}  // namespace
