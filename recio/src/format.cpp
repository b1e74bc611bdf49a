// The formatted-output interpreter: walks the format edit by edit and
// hands each item to the writer of its edit.
#include "recio/format.hpp"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "recio/edit_fields.hpp"
#include "recio/format_edit.hpp"

namespace recio {
namespace {

using fmt::EditKind;
using fmt::FormatEdit;

bool is_number(const ListItem& item) noexcept {
  return !item.is_target() && item.kind() != ListItem::Kind::text;
}

// Integers and singles widen to double exactly.
double number_of(const ListItem& item) noexcept {
  switch (item.kind()) {
    case ListItem::Kind::integer:
      return static_cast<double>(item.int_value());
    case ListItem::Kind::single_precision:
      return static_cast<double>(item.single_value());
    default:
      return item.double_value();
  }
}

// Spare characters after a piece of constant text and after the room for a
// record, so that short texts are copied by one fixed-size copy.
constexpr std::size_t short_text = 16;

// Copies a constant text that may be read, and whose destination may be
// written, for short_text characters past its end.
inline void copy_text(char* to, const char* from, std::size_t n) noexcept {
  if (n <= short_text) {
    std::memcpy(to, from, short_text);  // the excess is written over later
  } else {
    std::memcpy(to, from, n);
  }
}

// Writes a record straight into a buffer known to be large enough: room
// for the longest record of the format, and short_text characters more.
struct DirectOut {
  char* at;

  char* room(std::size_t) noexcept { return at; }
  void advance(char* end) noexcept { at = end; }
  void text(const char* s, std::size_t n) noexcept {
    copy_text(at, s, n);
    at += n;
  }
  void append(const char* s, std::size_t n) noexcept {
    if (n > 0) std::memcpy(at, s, n);
    at += n;
  }
};

// Gathers the characters of a record of any length in a buffer of its own
// and hands them to the record in a few large appends.  Every field but a
// long text or quoted string is written straight into the buffer.
class RecordOut {
 public:
  // Enough for the widest field (max_format_number) several times over.
  static constexpr std::size_t capacity = 512;
  static_assert(capacity >= fmt::max_format_number);

  explicit RecordOut(std::string& record) noexcept : record_(record) {}
  RecordOut(const RecordOut&) = delete;
  RecordOut& operator=(const RecordOut&) = delete;

  // Room for `n` characters, n <= capacity; advance() past those written.
  char* room(std::size_t n) {
    if (capacity - used_ < n) flush();
    return buf_ + used_;
  }
  void advance(const char* end) noexcept { used_ = static_cast<std::size_t>(end - buf_); }

  // Room for `n` characters, as many as there may be, in the record
  // itself; end_large_room() past those written.
  char* large_room(std::size_t n) {
    flush();
    const std::size_t at = record_.size();
    record_.resize(at + n);
    return record_.data() + at;
  }
  void end_large_room(const char* end) {
    record_.resize(static_cast<std::size_t>(end - record_.data()));
  }

  // A constant text of a kept format (see copy_text).
  void text(const char* s, std::size_t n) {
    if (n <= capacity) {
      copy_text(room(n), s, n);
      used_ += n;
    } else {
      append(s, n);
    }
  }

  void append(const char* s, std::size_t n) {
    if (n <= capacity - used_) {
      if (n > 0) std::memcpy(buf_ + used_, s, n);
      used_ += n;
    } else {
      flush();
      record_.append(s, n);
    }
  }

  void flush() {
    record_.append(buf_, used_);
    used_ = 0;
  }

 private:
  std::string& record_;
  std::size_t used_ = 0;
  char buf_[capacity + short_text];
};

void put_quoted(std::string_view between_quotes, char quote, RecordOut& out) {
  // A quoted string gives at most as many characters as stand between its
  // quotes.
  const std::size_t most = between_quotes.size();
  if (most <= RecordOut::capacity) {
    out.advance(fmt::put_literal(out.room(most), between_quotes, quote));
  } else {
    out.end_large_room(fmt::put_literal(out.large_room(most), between_quotes, quote));
  }
}

// Writes one F, E or A field; false when the item does not suit the edit.
template <typename Out>
bool put_item(EditKind kind, int width, int digits, const ListItem& item, Out& out) {
  const auto w = static_cast<std::size_t>(width);
  if (kind == EditKind::text) {
    if (item.kind() != ListItem::Kind::text) return false;
    const std::string_view text = item.text();
    if (width == 0) {
      out.append(text.data(), text.size());
    } else {
      out.advance(fmt::put_text(out.room(w), text, width));
    }
    return true;
  }
  if (!is_number(item)) return false;
  const double value = number_of(item);
  char* const at = out.room(w);
  out.advance(kind == EditKind::fixed ? fmt::put_fixed(at, value, width, digits)
                                      : fmt::put_exponent(at, value, width, digits));
  return true;
}

// A program uses a few formats many times (one per row of a table), so a
// valid format is read once and kept as a list of steps.  A step is the
// constant text before an F, E or A edit (a run of blanks and quoted
// strings, joined into one piece ready to copy) and that edit; the edit of
// the last step is the end of the format.
struct Step {
  std::size_t text_at = 0;    // where the text starts in `texts`
  std::size_t text_size = 0;  // and its length
  EditKind kind = EditKind::end;
  int count = 1;
  int width = 0;
  int digits = 0;
  std::size_t pos = 0;  // offset of the edit in the format
};

struct CompiledFormat {
  std::string format;
  std::string texts;  // followed by short_text spare characters
  std::vector<Step> steps;
  // Whether no record of the format is longer than direct_capacity: it
  // has no bare A edit and its fields and texts add up to no more.
  bool bounded = false;
};

constexpr std::size_t max_compiled_formats = 16;
// Records of kept formats up to this length are built on the stack.
constexpr std::size_t direct_capacity = 512;

// Reads all of a valid format into `f`; false when it is not valid.
bool compile(std::string_view format, CompiledFormat& f) {
  f.format.assign(format);
  fmt::FormatCursor cursor(format);
  FormatEdit edit;
  Step step;
  bool bounded = true;
  std::size_t longest = 0;
  do {
    if (!fmt::read_edit(cursor, edit)) return false;
    const std::size_t at = f.texts.size();
    switch (edit.kind) {
      case EditKind::blanks:
        f.texts.append(static_cast<std::size_t>(edit.width), ' ');
        break;
      case EditKind::literal: {
        f.texts.resize(at + edit.literal.size());
        char* const end = fmt::put_literal(f.texts.data() + at, edit.literal, edit.quote);
        f.texts.resize(static_cast<std::size_t>(end - f.texts.data()));
        break;
      }
      default:
        step.kind = edit.kind;
        step.count = edit.count;
        step.width = edit.width;
        step.digits = edit.digits;
        step.pos = edit.pos;
        f.steps.push_back(step);
        if (edit.kind == EditKind::text && edit.width == 0) bounded = false;
        longest += static_cast<std::size_t>(edit.count) * static_cast<std::size_t>(edit.width);
        step = Step{};
        step.text_at = f.texts.size();
        break;
    }
    step.text_size += f.texts.size() - at;
    longest += f.texts.size() - at;
  } while (edit.kind != EditKind::end);
  f.texts.append(short_text, '\0');
  f.bounded = bounded && longest <= direct_capacity;
  return true;
}

// The kept form of `format`, or nullptr when it is not valid (or there is
// no room to keep it): it is then read as it goes.
const CompiledFormat* compiled(std::string_view format) noexcept {
  static std::vector<CompiledFormat> formats;
  for (const CompiledFormat& f : formats)
    if (f.format == format) return &f;
  if (formats.size() >= max_compiled_formats) return nullptr;
  try {
    CompiledFormat f;
    if (!compile(format, f)) return nullptr;
    formats.push_back(std::move(f));
    return &formats.back();
  } catch (...) {
    return nullptr;
  }
}

template <typename Out>
FormatResult write_compiled(const CompiledFormat& f, std::span<const ListItem> items, Out& out) {
  const char* const texts = f.texts.data();
  std::size_t next = 0;  // the next item to write
  for (const Step& step : f.steps) {
    out.text(texts + step.text_at, step.text_size);
    if (step.kind == EditKind::end) {
      if (next < items.size()) return {FormatError::too_many_items, step.pos};
      return {};
    }
    for (int r = 0; r < step.count; ++r) {
      // Output stops at the first edit that wants an item when none is
      // left; the format is known to be valid to its end.
      if (next == items.size()) return {};
      if (!put_item(step.kind, step.width, step.digits, items[next], out))
        return {FormatError::wrong_item, step.pos};
      ++next;
    }
  }
  return {};
}

FormatResult write_streamed(std::string_view format, std::span<const ListItem> items,
                            RecordOut& out) {
  fmt::FormatCursor cursor(format);
  FormatEdit edit;
  std::size_t next = 0;  // the next item to write
  // Output stops at the first edit that wants an item when none is left;
  // the rest of the format is still read, so that it is checked.
  bool writing = true;
  for (;;) {
    if (!fmt::read_edit(cursor, edit)) return {FormatError::syntax, cursor.pos};
    switch (edit.kind) {
      case EditKind::end:
        if (next < items.size()) return {FormatError::too_many_items, edit.pos};
        return {};
      case EditKind::blanks:
        if (writing) {
          const auto n = static_cast<std::size_t>(edit.width);
          out.advance(fmt::put_blanks(out.room(n), edit.width));
        }
        break;
      case EditKind::literal:
        if (writing) put_quoted(edit.literal, edit.quote, out);
        break;
      case EditKind::fixed:
      case EditKind::exponent:
      case EditKind::text:
        for (int r = 0; r < edit.count && writing; ++r) {
          if (next == items.size()) {
            writing = false;
            break;
          }
          if (!put_item(edit.kind, edit.width, edit.digits, items[next], out))
            return {FormatError::wrong_item, edit.pos};
          ++next;
        }
        break;
    }
  }
}

}  // namespace

FormatResult format_record(std::string_view format,
                           std::span<const ListItem> items,
                           std::string& record) {
  const CompiledFormat* f = compiled(format);
  if (f != nullptr && f->bounded) {
    char buf[direct_capacity + short_text];
    DirectOut out{buf};
    const FormatResult r = write_compiled(*f, items, out);
    record.append(buf, static_cast<std::size_t>(out.at - buf));
    return r;
  }
  RecordOut out(record);
  const FormatResult r = f ? write_compiled(*f, items, out) : write_streamed(format, items, out);
  out.flush();
  return r;
}

}  // namespace recio
