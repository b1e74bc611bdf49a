#include "cmdline/csv_field.hpp"

namespace cmdline {

namespace {

// Whether a spreadsheet that opens the file would take a field starting
// with `c` for a formula (=, +, -, @), or strip `c` and take what follows
// for one (a tab or a carriage return).
bool starts_formula(char c) noexcept {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

}  // namespace

void append_csv_field(std::string& out, std::string_view s) {
  const bool formula = !s.empty() && starts_formula(s.front());
  const bool quote = formula || s.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' ||
                                     s.back() == '\t'));
  if (!quote) {
    out += s;
    return;
  }
  out += '"';
  if (formula) out += '\'';
  for (const char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace cmdline
