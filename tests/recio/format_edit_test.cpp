// The format reader on its own: read_edit, edit by edit, on every kind of
// edit, repeat counts, groups, blanks and formats that are not valid.
#include "recio/format_edit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace recio::fmt {
namespace {

// An edit as a format would write it, with its offset: "3F8.2@5",
// "2X@1", "'it''s'@1", "A@4", and ")@9" for the end.
std::string shown(const FormatEdit& e) {
  std::string s;
  const std::string count = e.count == 1 ? "" : std::to_string(e.count);
  switch (e.kind) {
    case EditKind::blanks: s = std::to_string(e.width) + "X"; break;
    case EditKind::literal: s = e.quote + std::string(e.literal) + e.quote; break;
    case EditKind::fixed:
      s = count + "F" + std::to_string(e.width) + "." + std::to_string(e.digits);
      break;
    case EditKind::exponent:
      s = count + "E" + std::to_string(e.width) + "." + std::to_string(e.digits);
      break;
    case EditKind::text: s = count + "A" + (e.width == 0 ? "" : std::to_string(e.width)); break;
    case EditKind::end: s = ")"; break;
  }
  return s + "@" + std::to_string(e.pos);
}

// Every edit of `format` up to the end, blank-separated; on the first
// read that fails, "error@" and the cursor's offset instead of the rest.
std::string edits_of(std::string_view format) {
  FormatCursor cursor(format);
  FormatEdit edit;
  std::string out;
  for (int n = 0; n < 100; ++n) {
    if (!out.empty()) out += ' ';
    if (!read_edit(cursor, edit)) return out + "error@" + std::to_string(cursor.pos);
    out += shown(edit);
    if (edit.kind == EditKind::end) return out;
  }
  return out + "...";
}

TEST(ReadEdit, EveryEditWithItsOffset) {
  struct Case {
    std::string_view format;
    std::string_view edits;
  };
  const Case cases[] = {
      // One of each kind.
      {"(3X)", "3X@1 )@3"},
      {"('a b')", "'a b'@1 )@6"},
      {"(\"q\")", "\"q\"@1 )@4"},
      {"(F8.2)", "F8.2@1 )@5"},
      {"(F5.0)", "F5.0@1 )@5"},
      {"(E11.4)", "E11.4@1 )@6"},
      {"(A8)", "A8@1 )@3"},
      {"(A)", "A@1 )@2"},
      {"()", ")@1"},
      // Repeat counts on F, E and A; nX is a width, not a count.
      {"(3F8.2,2E9.1,4A2,2A,1F3.1)", "3F8.2@1 2E9.1@7 4A2@13 2A@17 F3.1@20 )@25"},
      {"(200A200)", "200A200@1 )@8"},
      {"(200X,F200.200)", "200X@1 F200.200@6 )@14"},
      // Either case.
      {"(2f8.2,e9.2,a3,1x)", "2F8.2@1 E9.2@7 A3@12 1X@15 )@17"},
      // A doubled quote inside a string stays doubled in the edit.
      {"('it''s',\"say \"\"hi\"\"\",'')", "'it''s'@1 \"say \"\"hi\"\"\"@9 ''@22 )@24"},
      {"('(a,b)')", "'(a,b)'@1 )@8"},
      // Blanks around edits, commas and parentheses.
      {"  ( 1X , F8.2 )  ", "1X@4 F8.2@9 )@14"},
      // Groups, nested, without repeat counts.
      {"((A2,1X),(A2),F9.3)", "A2@2 1X@5 A2@10 F9.3@14 )@18"},
      {"(((F5.1)))", "F5.1@3 )@9"},
      {"((),A)", "A@4 )@5"},
      // The report's row.
      {"(1X,F8.2,F4.0,1X,E11.4,2X,A8,'-',A8)",
       "1X@1 F8.2@4 F4.0@9 1X@14 E11.4@17 2X@23 A8@26 '-'@29 A8@33 )@35"},
  };
  for (const Case& c : cases) EXPECT_EQ(edits_of(c.format), c.edits) << c.format;
}

TEST(ReadEdit, TheEndComesAgainAfterTheEnd) {
  FormatCursor cursor("(A) ");
  FormatEdit edit;
  ASSERT_TRUE(read_edit(cursor, edit));
  ASSERT_TRUE(read_edit(cursor, edit));
  EXPECT_EQ(shown(edit), ")@2");
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(read_edit(cursor, edit));
    EXPECT_EQ(shown(edit), ")@4");  // the format's length
  }
}

// A format that is not valid: the edits before the fault, then the offset
// where reading stopped (the format's length when it ends too soon).
TEST(ReadEdit, FormatsThatAreNotValid) {
  struct Case {
    std::string_view format;
    std::string_view edits;
  };
  const Case cases[] = {
      // Not a parenthesised list.
      {"", "error@0"},
      {"F8.2", "error@0"},
      {"  (F8.2", "F8.2@3 error@7"},
      {"((F8.2)", "F8.2@2 error@7"},
      {"(F8.2) x", "F8.2@1 error@7"},
      {"(F8.2))", "F8.2@1 error@6"},
      // Commas: one between two edits, none elsewhere.
      {"(,F8.2)", "error@1"},
      {"(F8.2,)", "F8.2@1 error@6"},
      {"(F8.2,,A)", "F8.2@1 error@6"},
      {"(F8.2 A3)", "F8.2@1 error@6"},
      {"(A3(A2))", "A3@1 error@3"},
      // Numbers: present where needed, within 1 (0 for d of F) .. 200.
      {"(X)", "error@1"},
      {"(0X)", "error@1"},
      {"(201X)", "error@1"},
      {"(99999999999X)", "error@1"},
      {"(0F8.2)", "error@1"},
      {"(201A)", "error@1"},
      {"(F.2)", "error@2"},
      {"(F0.2)", "error@2"},
      {"(F201.2)", "error@2"},
      {"(F8)", "error@3"},
      {"(F8.)", "error@4"},
      {"(F8.201)", "error@4"},
      {"(E8.0)", "error@4"},
      {"(A0)", "error@2"},
      {"(A201)", "error@2"},
      // No blanks inside an edit.
      {"(F 8.2)", "error@2"},
      {"(F8 .2)", "error@3"},
      {"(3 F8.2)", "error@2"},
      // Strings: closed, and without a repeat count.
      {"('abc)", "error@1"},
      {"('a'')", "error@1"},
      {"(2'ab')", "error@2"},
      // Letters that are no edit; a repeat count on its own.
      {"(I5)", "error@1"},
      {"(3)", "error@2"},
      {"(F8.2,Q)", "F8.2@1 error@6"},
      // Groups take no repeat count.
      {"(2(A2))", "error@2"},
  };
  for (const Case& c : cases) EXPECT_EQ(edits_of(c.format), c.edits) << c.format;
}

}  // namespace
}  // namespace recio::fmt
