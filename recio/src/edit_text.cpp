// The character edits: nX, quoted strings and Aw.
#include <cstddef>
#include <cstring>

#include "recio/edit_fields.hpp"

namespace recio::fmt {

char* put_blanks(char* out, int n) noexcept {
  const auto w = static_cast<std::size_t>(n);
  std::memset(out, ' ', w);
  return out + w;
}

// Within a quoted string a doubled quote stands for one. For it''s the first pass copies "it'" and
// skips the second quote, and the final copy adds "s". A `quote` of '\0' copies the text
// unchanged.
char* put_literal(char* out, std::string_view between_quotes, char quote) noexcept {
  std::string_view rest = between_quotes;
  if (quote != '\0') {
    for (;;) {
      const std::size_t q = rest.find(quote);
      if (q == std::string_view::npos) break;
      std::memcpy(out, rest.data(), q + 1);  // up to the first of the pair
      out += q + 1;
      rest.remove_prefix(q + 2 <= rest.size() ? q + 2 : rest.size());
    }
  }
  if (!rest.empty()) std::memcpy(out, rest.data(), rest.size());
  return out + rest.size();
}

// Width 0 means as wide as the text. Otherwise a long text keeps its first `width` characters and
// a short one is right-justified: "ab" in width 5 gets three blanks before it.
char* put_text(char* out, std::string_view text, int width) noexcept {
  if (width == 0) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) {
    std::memcpy(out, text.data(), w);
  } else {
    const std::size_t pad = w - text.size();
    std::memset(out, ' ', pad);
    if (!text.empty()) std::memcpy(out + pad, text.data(), text.size());
  }
  return out + w;
}

}  // namespace recio::fmt
