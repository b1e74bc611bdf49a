// Telling a LAMDA file from a transition data file by its first lines.
#include "molfile/file_kind.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lamda_fixture.hpp"

namespace {

// Hands each text of the table to looks_like_lamda and compares its yes or no with the expected
// one. A leading '!' does not settle it: the data file with such a title, the file cut after its
// weight and the one whose weight is a word must all give false.
TEST(FileKind, LamdaOrDataFile) {
  const struct {
    const char* what;
    std::string text;
    bool lamda;
  } cases[] = {
      {"the LAMDA layout", molfile_test::plain_lamda, true},
      {"comments worded otherwise, blank lines, CR LF, tabs",
       "! Molecule\r\nXY  made up\r\n\r\n!weight\r\n\t30.0\r\n! levels\r\n4  ! four\r\n"
       "!LEVEL\r\n   1 0.0 1.0\r\n",
       true},
      {"a transition data file as rotlad writes it",
       " Number of levels: \n 21\n  Level labels: \n  J = 0\n", false},
      {"a data file whose title starts with !",
       "! title\n 3\n! labels\n 0\n 1\n 2\n! levels\n 1 0 1\n", false},
      {"a LAMDA file cut short", "!MOLECULE\nXY\n!WEIGHT\n30.0\n", false},
      {"a weight that is not a number", "!MOLECULE\nXY\n!WEIGHT\nthirty\n!N\n4\n!L\n1 0 1\n", false},
      {"an empty file", "", false},
  };
  // EXPECT_EQ lets the loop go on after a wrong case, and c.what then names it.
  for (const auto& c : cases) EXPECT_EQ(molfile::looks_like_lamda(c.text), c.lamda) << c.what;
}

}  // namespace
