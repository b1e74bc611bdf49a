// What the list reader's fuzz target and the scanner's piece test share:
// the place the items of one reading put their values, the items that
// point there, and a file split into records.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "recio/list_item.hpp"

namespace fuzz {

inline constexpr std::size_t max_items = 8;

// Every reading starts from the same bytes, so two readings agree exactly
// when their values compare equal byte for byte.
struct Values {
  int i[max_items];
  float f[max_items];
  double d[max_items];

  Values() noexcept { std::memset(static_cast<void*>(this), 0xA5, sizeof *this); }
  bool operator==(const Values& o) const noexcept {
    return std::memcmp(static_cast<const void*>(this), static_cast<const void*>(&o),
                       sizeof *this) == 0;
  }
};

// One item per kind (0 integer, 1 single, otherwise double), the k-th
// filling the k-th value of its type.
inline std::vector<recio::ListItem> items_into(Values& v, std::span<const int> kinds) {
  std::vector<recio::ListItem> items;
  items.reserve(kinds.size());
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    switch (kinds[k]) {
      case 0: items.emplace_back(&v.i[k]); break;
      case 1: items.emplace_back(&v.f[k]); break;
      default: items.emplace_back(&v.d[k]); break;
    }
  }
  return items;
}

// The records of a file: lines ended by a newline, a carriage return
// before the newline not included; a last line without a newline is a
// record (without a carriage return at its very end).
inline std::vector<std::string_view> split_records(std::string_view text) {
  std::vector<std::string_view> records;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string_view rec = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    if (!rec.empty() && rec.back() == '\r') rec.remove_suffix(1);
    records.push_back(rec);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return records;
}

}  // namespace fuzz
