// The character edits: nX, quoted strings and Aw.
#include <cstddef>

#include "recio/edit_fields.hpp"

namespace recio::fmt {

void put_blanks(int n, std::string& out) {
  out.append(static_cast<std::size_t>(n), ' ');
}

void put_literal(std::string_view between_quotes, char quote,
                 std::string& out) {
  std::string_view rest = between_quotes;
  for (;;) {
    const std::size_t q = rest.find(quote);
    if (q == std::string_view::npos) break;
    out.append(rest.substr(0, q + 1));  // up to the first of the pair
    rest.remove_prefix(q + 2 <= rest.size() ? q + 2 : rest.size());
  }
  out.append(rest);
}

void put_text(std::string_view text, int width, std::string& out) {
  if (width == 0) {
    out.append(text);
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  if (text.size() < w) out.append(w - text.size(), ' ');
  out.append(text.substr(0, w));
}

}  // namespace recio::fmt
