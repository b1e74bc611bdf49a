// The formatted-output interpreter: walks the format edit by edit and
// hands each item to the writer of its edit.
#include "recio/format.hpp"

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

}  // namespace

FormatResult format_record(std::string_view format,
                           std::span<const ListItem> items,
                           std::string& record) {
  fmt::FormatCursor cursor(format);
  FormatEdit edit;
  std::size_t next = 0;  // the next item to write
  // Output stops at the first edit that wants an item when none is left;
  // the rest of the format is still read, so that it is checked.
  bool writing = true;
  for (;;) {
    if (!fmt::read_edit(cursor, edit)) {
      return {FormatError::syntax, cursor.pos};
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

}  // namespace recio
