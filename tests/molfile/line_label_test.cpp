// A line's label holds its text in itself up to its inline capacity and
// on the heap beyond: every size reads back as written, through copies,
// moves and assignments between the two kinds, and from its own text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "molfile/line_label.hpp"

namespace {

using molfile::LineLabel;

constexpr std::size_t cap = LineLabel::inline_capacity;

TEST(LineLabel, EverySizeReadsBackThroughCopiesMovesAndAssignments) {
  const std::string texts[] = {"", "2 - 1", std::string(cap - 1, 'a'), std::string(cap, 'b'),
                               std::string(cap + 1, 'c'), "129,29,100,0,1,1 - 128,29,99,0,1,1",
                               std::string(300, 'd')};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      SCOPED_TRACE(std::to_string(a.size()) + " then " + std::to_string(b.size()));
      LineLabel label(a);
      EXPECT_EQ(label.view(), a);
      EXPECT_EQ(label.size(), a.size());
      EXPECT_EQ(label.empty(), a.empty());
      LineLabel copy = label;
      label = b;  // the copy keeps its own text
      EXPECT_EQ(copy.view(), a);
      EXPECT_EQ(label.view(), b);
      LineLabel moved = std::move(copy);
      EXPECT_EQ(moved.view(), a);
      EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from label is empty
      copy = moved;
      moved = std::move(label);
      EXPECT_EQ(moved.view(), b);
      EXPECT_EQ(copy.view(), a);
      copy = copy.view();  // its own text
      EXPECT_EQ(copy.view(), a);
      copy = std::string_view(copy).substr(a.size() / 2);
      EXPECT_EQ(copy.view(), a.substr(a.size() / 2));
    }
  }
}

// Compared and joined as a std::string is.
TEST(LineLabel, ComparesAndJoinsAsText) {
  const LineLabel label("2,1,1 - 1,1,0");
  EXPECT_TRUE(label == "2,1,1 - 1,1,0");
  EXPECT_TRUE(label == std::string("2,1,1 - 1,1,0"));
  EXPECT_TRUE(label == LineLabel(std::string_view("2,1,1 - 1,1,0")));
  EXPECT_FALSE(label == "2,1,1 - 1,1,1");
  EXPECT_EQ("line \"" + label + "\"", "line \"2,1,1 - 1,1,0\"");
  EXPECT_EQ(std::string("[") + label, "[2,1,1 - 1,1,0");
  const std::string copied = label;
  EXPECT_EQ(copied, "2,1,1 - 1,1,0");
}

}  // namespace
