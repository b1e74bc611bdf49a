// The edits of a format, read one at a time.
//
// A format is a parenthesised, comma-separated list of edits; parentheses
// may be nested to group edits (a group has no repeat count).  Blanks are
// allowed around edits, commas and parentheses, not inside an edit.
//
//   nX      n blanks
//   'text'  the text ('' inside stands for one '); "text" likewise
//   rFw.d   fixed point: w characters, d digits after the point
//   rEw.d   exponent form: w characters, a fraction of d digits (d >= 1)
//   rAw     the leftmost w characters of a text; rA the whole text
//
// r is an optional repeat count.  Letters may be in either case.  Every
// number in a format is at most max_format_number, which bounds every field
// and the buffers that build it; n, r and w are at least 1.
#pragma once

#include <cstddef>
#include <string_view>

namespace recio::fmt {

inline constexpr int max_format_number = 200;

enum class EditKind {
  blanks,    // nX: `width` blanks
  literal,   // a quoted string
  fixed,     // Fw.d
  exponent,  // Ew.d
  text,      // Aw; `width` 0 for A alone
  end,       // the parenthesis that closes the format
};

struct FormatEdit {
  EditKind kind = EditKind::end;
  int count = 1;   // repeat count of an F, E or A edit
  int width = 0;   // w, or n of nX
  int digits = 0;  // d
  // The characters between the quotes, a doubled quote still doubled.
  std::string_view literal;
  char quote = '\'';
  std::size_t pos = 0;  // offset of the edit in the format
};

// Where a reading of one format has got to.
struct FormatCursor {
  enum class Expect { open, first, item, separator, done };

  explicit FormatCursor(std::string_view format) noexcept : text(format) {}

  std::string_view text;
  std::size_t pos = 0;
  std::size_t depth = 0;  // parentheses open
  Expect expect = Expect::open;
};

// Reads the next edit of the format into `edit`.  Returns false when the
// format is not valid, with cursor.pos at the offending character (the
// format's length when it ends too soon).  After the end edit, every
// further call gives the end edit again.
bool read_edit(FormatCursor& cursor, FormatEdit& edit) noexcept;

}  // namespace recio::fmt
