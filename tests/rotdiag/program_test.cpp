// rotdiag run as a process: the command line, the answer line, the CSV
// and JSON outputs, notes, refusals and their statuses, output files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "rotdiag_test_support.hpp"

namespace {

using rotdiag_test::count_lines;
using rotdiag_test::Measured;
using rotdiag_test::run_rotdiag;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// CO's seven lines at N = 1e10 cm-2 and 25 K (thin), no background,
// sigma_W 5 % of W (or none), as m.csv beside co.lamda in `dir`.
void write_thin_co(const TempDir& dir, double relative_sigma = 0.05) {
  write_file(dir / "co.lamda", read_file(rotdiag_test::examples / "co.lamda"));
  const Measured m(rotdiag_test::co_model(), 1e10, 25.0, 1.0, 0.0, relative_sigma);
  write_file(dir / "m.csv", rotdiag_test::measured_csv(m));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

TEST(Program, HelpAndVersion) {
  TempDir dir;
  for (const char* flag : {"--help", "-h"}) {
    const auto r = run_rotdiag(dir, {flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("MOLFILE"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--method"), std::string::npos);
    EXPECT_NE(r.out.find("--mc"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  const auto v = run_rotdiag(dir, {"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("rotdiag (rotlines) ", 0), 0u) << v.out;
}

TEST(Program, UsageErrorsAreOneLineAndStatusTwo) {
  TempDir dir;
  write_thin_co(dir);
  const struct {
    std::vector<std::string> args;
    const char* what;
  } cases[] = {
      {{"-m", "fast", "co.lamda", "m.csv"}, "diagram, opacity or lte"},
      {{"-m", "opacity", "co.lamda", "m.csv"}, "needs the line width (-w)"},
      {{"-m", "lte", "co.lamda", "m.csv"}, "needs the line width (-w)"},
      {{"--csv", "--json", "co.lamda", "m.csv"}, "exclude each other"},
      {{"-", "-"}, "cannot both be standard input"},
      {{"--plot", "d.gif", "co.lamda", "m.csv"}, ".png, .pdf or .svg"},
      {{"-o", "d.png", "--plot", "d.png", "co.lamda", "m.csv"}, "name one file"},
      {{"-o", "./d.png", "--plot", "d.png", "co.lamda", "m.csv"}, "name one file"},
      {{"--mc", "0", "co.lamda", "m.csv"}, "--mc: the value must be a whole number"},
      {{"--mc", "1.5", "co.lamda", "m.csv"}, "--mc: the value must be a whole number"},
      {{"--seed", "-1", "co.lamda", "m.csv"}, "--seed: the value must be a whole number"},
      {{"-w", "0", "co.lamda", "m.csv"}, "above 0"},
      {{"--tbg", "cold", "co.lamda", "m.csv"}, "a number"},
      {{"--match", "-1", "co.lamda", "m.csv"}, "above 0"},
      {{"--format", "xml", "co.lamda", "m.csv"}, "data, lamda or cat"},
      {{"co.lamda"}, "MEASURED"},
      {{"co.lamda", "m.csv", "extra"}, ""},
  };
  for (const auto& c : cases) {
    const auto r = run_rotdiag(dir, c.args);
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(count_lines(r.err), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("rotdiag: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Try 'rotdiag --help'."), std::string::npos) << r.err;
  }
}

// The answer first, as the text says it: T and N rounded to their
// uncertainties, chi2_red, the lines and the method; then the notes, a
// blank line and the table with a row per line.
TEST(Program, TheAnswerLineComesFirst) {
  TempDir dir;
  write_thin_co(dir);
  const auto r = run_rotdiag(dir, {"--tbg", "0", "co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // co.lamda stops at J = 7, which holds 0.3 % of the molecules at 25 K.
  EXPECT_EQ(r.err.rfind("rotdiag: warning: co.lamda: at the fitted 25.00 K the highest level", 0),
            0u)
      << r.err;
  EXPECT_EQ(count_lines(r.err), 1u);
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_GT(lines.size(), 10u);
  const std::regex answer(
      "T = ([0-9.]+) ± ([0-9.]+) K, N = \\(([0-9.]+) ± ([0-9.]+)\\) × 10¹⁰ cm⁻², "
      "χ²_red = (\\S+) \\(7 lines, method diagram\\)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, answer)) << lines[0];
  EXPECT_EQ(m[1].str(), "25.00");  // sigma(T) 0.23 K: two decimals
  EXPECT_EQ(m[2].str(), "0.23");
  EXPECT_EQ(m[3].str(), "1.000");
  EXPECT_EQ(m[4].str(), "0.025");
  EXPECT_NE(lines[1].find("Uncertainties: 1σ"), std::string::npos) << lines[1];
  const auto blank = std::find(lines.begin(), lines.end(), "");
  ASSERT_NE(blank, lines.end());
  EXPECT_EQ(blank[1].rfind("line ", 0), 0u) << blank[1];
  EXPECT_EQ(lines.end() - blank, 9);  // blank, head, seven lines
  EXPECT_EQ(blank[2].rfind("1 - 0 ", 0), 0u) << blank[2];
}

// Without sigma: equal weights, and the output says the scatter gives the
// uncertainty.
TEST(Program, WithoutSigmaTheOutputSaysSo) {
  TempDir dir;
  write_thin_co(dir, 0.0);
  const auto r = run_rotdiag(dir, {"--tbg", "0", "co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("no sigma_kkms given"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scaled by χ²/(n − 2)"), std::string::npos) << r.out;
}

TEST(Program, CsvTable) {
  TempDir dir;
  write_thin_co(dir);
  const auto r = run_rotdiag(dir, {"--tbg", "0", "-w", "1", "--csv", "co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0],
            "label,upper,lower,freq_ghz,eu_k,gu,w_kkms,sigma_kkms,used,nu_gu_cm2,nu_gu_sigma_cm2,"
            "model_nu_gu_cm2,residual_sigma,tau,w_model_kkms");
  // 1 - 0: N_u/g_u = N exp(-E_u/T) / Q(T), as the line model has it.
  const Measured m(rotdiag_test::co_model(), 1e10, 25.0, 1.0, 0.0, 0.05);
  const lte::PartitionValue q = m.partition.at(25.0);
  for (std::size_t i = 0; i < 7; ++i) {
    std::vector<std::string> f;
    std::stringstream row(lines[i + 1]);
    std::string field;
    while (std::getline(row, field, ',')) f.push_back(field);
    ASSERT_EQ(f.size(), 15u) << lines[i + 1];
    const molfile::ModelLine& line = m.model.lines[i];
    EXPECT_EQ(f[0], line.label);
    EXPECT_EQ(std::stoi(f[1]), line.upper);
    EXPECT_EQ(f[8], "1");
    const double expected = 1e10 * std::exp(-line.eu_k / 25.0 - q.ln_q);
    EXPECT_TRUE(rotdiag_test::close(std::stod(f[9]), expected, 1e-5)) << lines[i + 1];
    EXPECT_TRUE(rotdiag_test::close(std::stod(f[10]), 0.05 * expected, 1e-4));
    EXPECT_TRUE(rotdiag_test::close(std::stod(f[11]), expected, 1e-5));
    EXPECT_LT(std::fabs(std::stod(f[12])), 1e-3);
    EXPECT_LT(std::stod(f[13]), 2e-6);  // tau, with -w
    EXPECT_TRUE(rotdiag_test::close(std::stod(f[14]), m.problem.lines[i].w_kkms, 1e-5));
  }
  // Without -w there is no tau.
  const auto no_width = run_rotdiag(dir, {"--tbg", "0", "--csv", "co.lamda", "m.csv"});
  EXPECT_NE(lines_of(no_width.out).at(1).find(",1,"), std::string::npos);
  EXPECT_NE(lines_of(no_width.out).at(1).find(",,"), std::string::npos) << no_width.out;
}

// JSON: the keys in order, numbers as numbers, the Monte-Carlo block with
// --mc; T and N read back exactly as the CSV's fit gives them.
TEST(Program, JsonDocument) {
  TempDir dir;
  write_thin_co(dir);
  const auto r =
      run_rotdiag(dir, {"--tbg", "0", "--json", "--mc", "300", "co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(r.out);
  std::vector<std::string> keys;
  for (const auto& item : doc.items()) keys.push_back(item.key());
  const std::vector<std::string> expected = {
      "method", "molecule", "t_k", "t_sigma_k", "n_cm2", "n_sigma_cm2", "covariance",
      "chi2_red", "lines_used", "iterations", "converged", "uncertainty", "background_k",
      "width_kms", "notes", "monte_carlo", "lines"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(doc["method"], "diagram");
  EXPECT_TRUE(rotdiag_test::close(doc["t_k"].get<double>(), 25.0, 1e-5));
  EXPECT_TRUE(rotdiag_test::close(doc["n_cm2"].get<double>(), 1e10, 1e-5));
  const double var_t = doc["covariance"][1][1].get<double>();
  EXPECT_TRUE(rotdiag_test::close(std::sqrt(var_t), doc["t_sigma_k"].get<double>(), 1e-12));
  EXPECT_EQ(doc["covariance"][0][1], doc["covariance"][1][0]);
  EXPECT_EQ(doc["lines_used"], 7);
  EXPECT_EQ(doc["iterations"], 1);
  EXPECT_EQ(doc["converged"], true);
  EXPECT_EQ(doc["uncertainty"], "sigma");
  EXPECT_TRUE(doc["width_kms"].is_null());
  EXPECT_EQ(doc["monte_carlo"]["draws"], 300);
  EXPECT_EQ(doc["monte_carlo"]["t_k"].size(), 3u);
  ASSERT_EQ(doc["lines"].size(), 7u);
  EXPECT_EQ(doc["lines"][0]["label"], "1 - 0");
  EXPECT_EQ(doc["lines"][0]["used"], true);
  EXPECT_TRUE(doc["lines"][0]["tau"].is_null());
  // Numbers in shortest round-trip form: no digits beyond those needed.
  const std::size_t at = r.out.find("\"t_k\": ") + 7;
  const std::string token = r.out.substr(at, r.out.find(',', at) - at);
  EXPECT_EQ(token, rotdiag_test::shortest(doc["t_k"].get<double>()));
}

// Rows passed over and lines left out are told on standard error, one
// note each; the table marks the line left out.
TEST(Program, NotesForRowsPassedOverAndLinesLeftOut) {
  TempDir dir;
  write_file(dir / "co.lamda", read_file(rotdiag_test::examples / "co.lamda"));
  write_file(dir / "m.csv",
             "label,w_kkms,sigma_kkms\n"
             "1 - 0,0.5,0.05\n"
             "2 - 1,,\n"
             "3 - 2,1.0,0.05\n"
             "4 - 3,-0.02,0.05\n"
             "5 - 4,0.2,0.05\n");
  const auto r = run_rotdiag(dir, {"co.lamda", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("rotdiag: note: m.csv:3: w_kkms is blank: the row is passed over"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("rotdiag: note: m.csv:5: w_kkms -0.02 is not above 0: the line is left "
                       "out of the diagram"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("(3 lines, method diagram)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("left out (W ≤ 0)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 line with W ≤ 0 left out of the diagram."), std::string::npos);
}

// Files that cannot be used: status 2 for a file that cannot be read, 1
// for one refused for what it holds or a fit that has no answer; one line
// on standard error naming the program, the file and the line.
TEST(Program, Refusals) {
  TempDir dir;
  write_thin_co(dir);
  write_file(dir / "bad.csv", "label,w_kkms\n1 - 0,1\n9 - 8,1\n");
  write_file(dir / "rising.csv", "label,w_kkms\n1 - 0,1\n2 - 1,10\n3 - 2,100\n");
  write_file(dir / "two.csv", "label,w_kkms\n1 - 0,1\n2 - 1,1\n");
  write_file(dir / "nosigma.csv", "label,w_kkms\n1 - 0,3\n2 - 1,2\n3 - 2,1\n");
  write_file(dir / "bad.lamda", "not a molecule\n");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"nosuch.lamda", "m.csv"}, 2, "rotdiag: nosuch.lamda: "},
      {{"co.lamda", "nosuch.csv"}, 2, "rotdiag: nosuch.csv: "},
      {{"bad.lamda", "m.csv"}, 1, "rotdiag: bad.lamda:"},
      {{"co.lamda", "bad.csv"}, 1,
       "rotdiag: bad.csv:3: no line of the molecule is labelled \"9 - 8\""},
      {{"co.lamda", "rising.csv"}, 1, "rotdiag: rising.csv: the fitted slope of ln(N_u/g_u)"},
      {{"co.lamda", "two.csv"}, 1, "rotdiag: two.csv: too few lines"},
      {{"--mc", "10", "co.lamda", "nosigma.csv"}, 1,
       "rotdiag: nosigma.csv: --mc redraws W from sigma_kkms"},
      {{"--tbg", "100", "co.lamda", "m.csv"}, 1, "rotdiag: m.csv: the fitted temperature, "},
  };
  for (const auto& c : cases) {
    const auto r = run_rotdiag(dir, c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(count_lines(r.err), 1u) << r.err;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
  }
}

// Writing into a pipe whose reader has gone (rotdiag ... | head -1): the
// run ends quietly, as a filter ended by SIGPIPE does (status 141), or
// has written everything before the reader went (status 0).
TEST(Program, ClosedPipe) {
  TempDir dir;
  write_thin_co(dir);
  const auto r = testsupport::run_process(
      "/bin/sh", "", dir.path(), 60,
      {"-c", "{ '" + std::string(ROTDIAG_PATH) +
                 "' --tbg 0 --json --mc 20 co.lamda m.csv; echo $? > status; } | head -1"});
  EXPECT_EQ(r.out, "{\n");
  const std::string status = read_file(dir / "status");
  EXPECT_TRUE(status == "0\n" || status == "141\n") << status;
  for (const std::string& line : lines_of(r.err))
    EXPECT_NE(line.find("warning"), std::string::npos) << line;
}

// The measured lines on standard input, and the molecule file there.
TEST(Program, StandardInput) {
  TempDir dir;
  write_thin_co(dir);
  const auto from_file = run_rotdiag(dir, {"--tbg", "0", "co.lamda", "m.csv"});
  const auto measured = run_rotdiag(dir, {"--tbg", "0", "co.lamda", "-"}, read_file(dir / "m.csv"));
  EXPECT_EQ(measured.status, 0) << measured.err;
  EXPECT_EQ(measured.out, from_file.out);
  const auto model = run_rotdiag(dir, {"--tbg", "0", "-", "m.csv"}, read_file(dir / "co.lamda"));
  EXPECT_EQ(model.status, 0) << model.err;
  EXPECT_EQ(model.out, from_file.out);
  const auto bad = run_rotdiag(dir, {"co.lamda", "-"}, "label,w_kkms\nx,1\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err.rfind("rotdiag: (standard input):2: ", 0), 0u) << bad.err;
}

// -o writes the file (and nothing on standard output); a run that is
// refused leaves an earlier file as it was; an output over a file read
// is refused, the file unharmed.
TEST(Program, OutputFiles) {
  TempDir dir;
  write_thin_co(dir);
  const auto plain = run_rotdiag(dir, {"--csv", "co.lamda", "m.csv"});
  const auto r = run_rotdiag(dir, {"--csv", "-o", "out.csv", "co.lamda", "m.csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(dir / "out.csv"), plain.out);

  write_file(dir / "bad.csv", "label,w_kkms\n1 - 0,x\n");
  write_file(dir / "out.csv", "earlier\n");
  const auto refused = run_rotdiag(dir, {"-o", "out.csv", "co.lamda", "bad.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(read_file(dir / "out.csv"), "earlier\n");

  const std::string measured = read_file(dir / "m.csv");
  for (const char* target : {"m.csv", "co.lamda"}) {
    const auto over = run_rotdiag(dir, {"-o", target, "co.lamda", "m.csv"});
    EXPECT_EQ(over.status, 2) << target;
    EXPECT_NE(over.err.find("rotdiag: cannot create \"" + std::string(target) +
                            "\": it is the file read as"),
              std::string::npos)
        << over.err;
    const auto plot = run_rotdiag(dir, {"--plot", "x.png", "-o", "-", "co.lamda", "m.csv"});
    EXPECT_EQ(plot.status, 0) << plot.err;
  }
  EXPECT_EQ(read_file(dir / "m.csv"), measured);
  EXPECT_EQ(read_file(dir / "co.lamda"), read_file(rotdiag_test::examples / "co.lamda"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

}  // namespace
