#include "molfile/line_label.hpp"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace molfile {

void LineLabel::assign(std::string_view text) {
  // A label is part of a line of a file that is read whole (at most
  // max_file_bytes), so that its size fits.
  if (text.size() <= inline_capacity) {
    // The text may be this label's own.
    if (!text.empty()) std::memmove(short_, text.data(), text.size());
    long_.reset();
  } else {
    auto held = std::make_unique_for_overwrite<char[]>(text.size());
    std::copy_n(text.data(), text.size(), held.get());
    long_ = std::move(held);
  }
  size_ = static_cast<std::uint32_t>(text.size());
}

void LineLabel::take(LineLabel& other) noexcept {
  size_ = other.size_;
  std::memcpy(short_, other.short_, sizeof short_);
  long_ = std::move(other.long_);
  other.size_ = 0;
}

std::ostream& operator<<(std::ostream& out, const LineLabel& label) {
  return out << label.view();
}

}  // namespace molfile
