// The formatted-output interpreter: walks the format edit by edit and
// hands each item to the writer of its edit.
#include "recio/format.hpp"

#include <memory>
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

bool is_text(const ListItem& item) noexcept {
  return item.kind() == ListItem::Kind::text;
}

// Integers and singles widen to double exactly.
double number_of(const ListItem& item) noexcept {
  switch (item.kind()) {
    case ListItem::Kind::integer:
      return static_cast<double>(item.int_value());
    case ListItem::Kind::single:
      return static_cast<double>(item.single_value());
    default:
      return item.double_value();
  }
}

void put_item(const FormatEdit& edit, const ListItem& item,
              std::string& record) {
  switch (edit.kind) {
    case EditKind::fixed:
      fmt::put_fixed(number_of(item), edit.width, edit.digits, record);
      break;
    case EditKind::exponent:
      fmt::put_exponent(number_of(item), edit.width, edit.digits, record);
      break;
    default:
      fmt::put_text(item.text(), edit.width, record);
      break;
  }
}

// Reads the edits of a format from its text, one at a time.
class StreamedEdits {
 public:
  explicit StreamedEdits(std::string_view format) noexcept : cursor_(format) {}
  bool next(FormatEdit& edit) noexcept { return fmt::read_edit(cursor_, edit); }
  std::size_t error_pos() const noexcept { return cursor_.pos; }

 private:
  fmt::FormatCursor cursor_;
};

// Hands out edits read before; the last is the end edit.
class CompiledEdits {
 public:
  explicit CompiledEdits(const FormatEdit* first) noexcept : at_(first) {}
  bool next(FormatEdit& edit) noexcept {
    edit = *at_;
    if (edit.kind != EditKind::end) ++at_;
    return true;
  }
  std::size_t error_pos() const noexcept { return 0; }

 private:
  const FormatEdit* at_;
};

// A program uses a few formats many times (one per row of a table), so a
// valid format is read once and its edits kept, with a copy of its text
// for the literals to point into.
struct CompiledFormat {
  std::unique_ptr<char[]> text;
  std::size_t size = 0;
  std::vector<FormatEdit> edits;
};

constexpr std::size_t max_compiled_formats = 16;

// The edits of `format`, or nullptr when it is not valid (or there is no
// room to keep it): it is then read as it goes.
const FormatEdit* compiled_edits(std::string_view format) noexcept {
  static std::vector<CompiledFormat> formats;
  for (const CompiledFormat& f : formats)
    if (std::string_view(f.text.get(), f.size) == format) return f.edits.data();
  if (formats.size() >= max_compiled_formats) return nullptr;
  try {
    CompiledFormat f;
    f.text = std::make_unique<char[]>(format.size() + 1);
    f.size = format.size();
    format.copy(f.text.get(), format.size());
    fmt::FormatCursor cursor(std::string_view(f.text.get(), f.size));
    FormatEdit edit;
    do {
      if (!fmt::read_edit(cursor, edit)) return nullptr;
      f.edits.push_back(edit);
    } while (edit.kind != EditKind::end);
    formats.push_back(std::move(f));
    return formats.back().edits.data();
  } catch (...) {
    return nullptr;
  }
}

template <typename Edits>
FormatResult interpret(Edits& edits, std::span<const ListItem> items, std::string& record) {
  FormatEdit edit;
  std::size_t next = 0;  // the next item to write
  // Output stops at the first edit that wants an item when none is left;
  // the rest of the format is still read, so that it is checked.
  bool writing = true;
  for (;;) {
    if (!edits.next(edit)) {
      return {FormatError::syntax, edits.error_pos()};
    }
    switch (edit.kind) {
      case EditKind::end:
        if (next < items.size()) {
          return {FormatError::too_many_items, edit.pos};
        }
        return {};
      case EditKind::blanks:
        if (writing) fmt::put_blanks(edit.width, record);
        break;
      case EditKind::literal:
        if (writing) fmt::put_literal(edit.literal, edit.quote, record);
        break;
      case EditKind::fixed:
      case EditKind::exponent:
      case EditKind::text:
        for (int r = 0; r < edit.count && writing; ++r) {
          if (next == items.size()) {
            writing = false;
            break;
          }
          const ListItem& item = items[next++];
          const bool suits =
              edit.kind == EditKind::text ? is_text(item) : is_number(item);
          if (!suits) return {FormatError::wrong_item, edit.pos};
          put_item(edit, item, record);
        }
        break;
    }
  }
}

}  // namespace

FormatResult format_record(std::string_view format,
                           std::span<const ListItem> items,
                           std::string& record) {
  if (const FormatEdit* compiled = compiled_edits(format)) {
    CompiledEdits edits(compiled);
    return interpret(edits, items, record);
  }
  StreamedEdits edits(format);
  return interpret(edits, items, record);
}

}  // namespace recio
