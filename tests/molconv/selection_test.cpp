// Keeping the lowest levels, and the label records.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "molconv/data_file_writer.hpp"
#include "molconv/selection.hpp"

namespace {

using molconv::select_levels;
using molfile::Molecule;

// Levels with these energies (K), in this order; a transition from every
// level to every lower one.
Molecule molecule(const std::vector<double>& energies) {
  Molecule mol;
  mol.name = "M";
  for (const double e : energies) {
    molfile::Level l;
    l.energy_k = e;
    l.weight = 1;
    mol.levels.push_back(l);
  }
  // Level numbers count from 1 here, as in molfile::Line. The strict comparison gives levels of
  // equal energy no transition between them: {0, 5, 5, 5} yields 2-1, 3-1 and 4-1.
  for (int u = 1; u <= static_cast<int>(energies.size()); ++u)
    for (int l = 1; l <= static_cast<int>(energies.size()); ++l)
      if (energies[static_cast<std::size_t>(u - 1)] > energies[static_cast<std::size_t>(l - 1)]) {
        molfile::Line line;
        line.upper = u;
        line.lower = l;
        // The transition from level 4 to level 2 gets 402. The value stays unique while there are
        // fewer than 100 levels.
        line.a = u * 100 + l;  // names the pair, to follow it through
        mol.lines.push_back(line);
      }
  return mol;
}

TEST(MolconvSelection, KeepsTheLowestLevelsInFileOrder) {
  struct Case {
    const char* what;
    std::vector<double> energies;
    std::optional<int> max_levels;
    std::optional<double> max_energy;
    std::vector<int> kept;  // file numbers
  };
  // Selection goes by energy but the result by file order. In {10, 0, 20, 5} the two lowest are
  // levels 2 and 4; in {-3, 0, -8} they are levels 3 and 1, still expected as {1, 3}.
  const Case cases[] = {
      {"no limit", {0, 5, 10}, std::nullopt, std::nullopt, {1, 2, 3}},
      {"more room than levels", {0, 5, 10}, 7, 100.0, {1, 2, 3}},
      {"two lowest", {0, 5, 10}, 2, std::nullopt, {1, 2}},
      {"energy limit inclusive", {0, 5, 10}, std::nullopt, 5.0, {1, 2}},
      {"both limits, the tighter holds", {0, 5, 10, 20}, 3, 6.0, {1, 2}},
      {"both limits, the other way", {0, 5, 10, 20}, 2, 15.0, {1, 2}},
      {"levels not in energy order", {10, 0, 20, 5}, 2, std::nullopt, {2, 4}},
      {"equal energies: the earlier first", {0, 5, 5, 5}, 3, std::nullopt, {1, 2, 3}},
      {"negative energies", {-3, 0, -8}, 2, std::nullopt, {1, 3}},
      {"nothing low enough", {0, 5}, std::nullopt, -1.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Molecule mol = molecule(c.energies);
    const molconv::Selection s = select_levels(mol, c.max_levels, c.max_energy);
    EXPECT_EQ(s.source_number, c.kept);
    ASSERT_EQ(s.kept.levels.size(), c.kept.size());
    EXPECT_EQ(s.dropped_levels, static_cast<int>(c.energies.size() - c.kept.size()));
    // The transitions between kept levels, in the file's order, renumbered.
    std::vector<double> expected_a;
    for (const molfile::Line& line : mol.lines) {
      // Gives the new 1-based number of file level n, or 0 for a dropped one, so the result also
      // serves as a truth value below.
      const auto at = [&](int n) {
        for (std::size_t k = 0; k < c.kept.size(); ++k)
          if (c.kept[k] == n) return static_cast<int>(k + 1);
        return 0;
      };
      if (at(line.upper) && at(line.lower)) expected_a.push_back(line.a);
    }
    std::vector<double> a;
    for (const molfile::Line& line : s.kept.lines) {
      a.push_back(line.a);
      // Maps the new numbers back to the file's. With levels 2 and 4 kept, the surviving line
      // reads 2-1, which maps to 4-2 and matches 402. A line left with its old numbers would fail
      // the comparison or make at() throw.
      const int u = s.source_number.at(static_cast<std::size_t>(line.upper - 1));
      const int l = s.source_number.at(static_cast<std::size_t>(line.lower - 1));
      EXPECT_EQ(line.a, u * 100 + l);
    }
    EXPECT_EQ(a, expected_a);
    EXPECT_EQ(s.dropped_lines, static_cast<int>(mol.lines.size() - a.size()));
  }
}

TEST(MolconvSelection, LabelRecords) {
  molfile::Level level;
  // With no label set, the record is the number passed in.
  EXPECT_EQ(molconv::label_record(level, 17), "17");
  level.label = "3_P_2";
  EXPECT_EQ(molconv::label_record(level, 1), "3_P_2");
  level.label = "J=3, a long label";
  // Ten characters stay, blanks and the comma counted.
  EXPECT_EQ(molconv::label_record(level, 4), "J=3, a lon");
}

}  // namespace
