// Models of the line physics' tests, read from fixture files (or from a
// text written to a temporary file) through molfile::load_model, as the
// programs read them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "molfile/load_model.hpp"
#include "support/process.hpp"

namespace lte_test {

inline const std::filesystem::path fixtures = LTE_FIXTURES;

// The model of the fixture `name` (in tests/lte), or of `path` as given.
inline molfile::Model load(const std::filesystem::path& path,
                           const std::optional<std::string>& table = std::nullopt) {
  molfile::Model model;
  const std::filesystem::path full = path.is_absolute() ? path : fixtures / path;
  std::optional<std::string> full_table;
  if (table) full_table = (fixtures / *table).string();
  const molfile::LoadResult r =
      molfile::load_model(full.string(), molfile::Format::detect, full_table, model);
  EXPECT_EQ(r.status, molfile::LoadStatus::loaded) << r.message;
  return model;
}

// The model of a file holding `text`.
inline molfile::Model load_text(const std::string& text) {
  testsupport::TempDir dir;
  testsupport::write_file(dir / "molecule", text);
  return load(dir / "molecule");
}

// A transition data file of the levels (energy in K, weight) given, with
// one transition from each level to the first (A = 1e-5 s-1).
inline std::string data_file(std::initializer_list<std::pair<const char*, const char*>> levels) {
  std::string labels, rows, lines;
  int i = 0;
  for (const auto& [e, g] : levels) {
    const std::string n = std::to_string(++i);
    labels.append(" L").append(n).append("\n");
    rows.append(" ").append(n).append(" ").append(e).append(" ").append(g).append("\n");
    if (i > 1) lines.append(" ").append(n).append(" 1 1e-5\n");
  }
  std::string file = " made for a test\n ";
  file.append(std::to_string(i)).append("\n labels\n").append(labels).append(" levels\n");
  file.append(rows).append(" transitions\n").append(lines);
  return file;
}

}  // namespace lte_test
