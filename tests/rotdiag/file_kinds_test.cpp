// The program on each kind of molecule file: LAMDA, a transition data
// file, and a catalogue with its partition table.  Lines made with the
// line model at a known N and T are given back by the exact fit; the
// lines are named by label, by level numbers and by frequency.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "molfile/load_model.hpp"
#include "rotdiag_test_support.hpp"

namespace {

using rotdiag_test::close;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

enum class Naming { label, levels, frequency };

// Every line of `model` at (column, 25 K), FWHM 1 km/s, T_bg 2.725 K,
// with sigma 5 % of W, named as `naming` says.
std::string measured(const molfile::Model& model, double column, Naming naming) {
  const lte::Partition partition(model);
  const lte::PartitionValue q = partition.at(25.0);
  std::string text = naming == Naming::label    ? "label,w_kkms,sigma_kkms\n"
                     : naming == Naming::levels ? "upper,lower,w_kkms,sigma_kkms\n"
                                                : "freq_ghz,w_kkms,sigma_kkms\n";
  for (const molfile::ModelLine& line : model.lines) {
    const double w = lte::line_at(line, q, 25.0, column, {1.0, 2.725}).w_kkms;
    switch (naming) {
      case Naming::label:
        text += '"';
        text += line.label;
        text += '"';
        break;
      case Naming::levels:
        text += std::to_string(line.upper);
        text += ',';
        text += std::to_string(line.lower);
        break;
      case Naming::frequency: text += rotdiag_test::shortest(line.freq_hz / 1e9 + 2e-4); break;
    }
    for (const double v : {w, 0.05 * w}) {
      text += ',';
      text += rotdiag_test::shortest(v);
    }
    text += '\n';
  }
  return text;
}

TEST(FileKinds, TheExactFitOnLamdaDataAndCatalogueFiles) {
  const std::filesystem::path fixtures = rotdiag_test::fixtures;
  const struct {
    const char* name;
    std::filesystem::path file;
    const char* table;
    Naming naming;
  } cases[] = {
      {"LAMDA by label", rotdiag_test::examples / "co.lamda", nullptr, Naming::label},
      {"data file by levels", rotdiag_test::examples / "cs.dat", nullptr, Naming::levels},
      {"catalogue by label", fixtures / "co.cat", "co_q.txt", Naming::label},
      {"catalogue by frequency", fixtures / "co.cat", "co_q.txt", Naming::frequency},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "molecule", read_file(c.file));
    std::vector<std::string> args = {"-m", "lte", "-w", "1", "--json", "molecule", "m.csv"};
    std::optional<std::string> table;
    if (c.table != nullptr) {
      write_file(dir / c.table, read_file(fixtures / c.table));
      table = (dir / c.table).string();
      args.insert(args.begin(), {"--partition-table", c.table});
    }
    molfile::Model model;
    const molfile::LoadResult loaded =
        molfile::load_model((dir / "molecule").string(), molfile::Format::detect, table, model);
    ASSERT_EQ(loaded.status, molfile::LoadStatus::loaded) << loaded.message;
    write_file(dir / "m.csv", measured(model, 1e16, c.naming));
    const auto r = rotdiag_test::run_rotdiag(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_TRUE(close(doc["t_k"].get<double>(), 25.0, 1e-4));
    EXPECT_TRUE(close(doc["n_cm2"].get<double>(), 1e16, 1e-4));
    EXPECT_EQ(doc["lines_used"].get<std::size_t>(), model.lines.size());
  }
}

// ltemodel's CSV is a measured file as it stands (its label and w_kkms
// columns; the others are passed over): the two programs undo each other.
TEST(FileKinds, LtemodelsOutputGoesBackToItsNAndT) {
  TempDir dir;
  write_file(dir / "co.lamda", read_file(rotdiag_test::examples / "co.lamda"));
  const struct {
    const char* column;
    const char* method;
  } cases[] = {{"1e10", "diagram"}, {"1e16", "opacity"}, {"1e18", "lte"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const auto model = testsupport::run_process(
        LTEMODEL_PATH, "", dir.path(), 60,
        {"-T", "25", "-N", c.column, "-w", "1", "--csv", "-o", "w.csv", "co.lamda"});
    ASSERT_EQ(model.status, 0) << model.err;
    const auto r = rotdiag_test::run_rotdiag(
        dir, {"-m", c.method, "-w", "1", "--json", "co.lamda", "w.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_TRUE(close(doc["t_k"].get<double>(), 25.0, 1e-4));
    EXPECT_TRUE(close(doc["n_cm2"].get<double>(), std::stod(c.column), 1e-4));
    EXPECT_EQ(doc["uncertainty"], "scatter");
  }
}

// A fitted T beyond the partition table is warned about, as ltemodel
// warns about a temperature asked for.
TEST(FileKinds, AFittedTemperatureBeyondTheTableIsWarnedAbout) {
  TempDir dir;
  const std::filesystem::path fixtures = rotdiag_test::fixtures;
  write_file(dir / "co.cat", read_file(fixtures / "co.cat"));
  write_file(dir / "q.txt", "40 14.8002\n80 29.2627\n");
  molfile::Model model;
  ASSERT_EQ(molfile::load_model((dir / "co.cat").string(), molfile::Format::detect,
                                (dir / "q.txt").string(), model)
                .status,
            molfile::LoadStatus::loaded);
  write_file(dir / "m.csv", measured(model, 1e12, Naming::label));
  const auto r = rotdiag_test::run_rotdiag(
      dir, {"--partition-table", "q.txt", "co.cat", "m.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("rotdiag: warning: co.cat: the fitted "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("below the partition table (40 to 80 K)"), std::string::npos) << r.err;
}

}  // namespace
