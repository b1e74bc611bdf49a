/*
 * Converts the complete text of one value to an int, float or double. The text is checked against
 * a grammar first, because std::from_chars alone would stop quietly at trailing characters and
 * would take words such as "inf". The target is written only on success, so a failed parse leaves
 * it as it was.
 */
#include "recio/number_scan.hpp"

#include <charconv>
#include <system_error>

namespace recio {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Checks the real-number grammar.  On success `exp_letter` is the offset
// of the exponent letter, or npos when there is none.
bool real_syntax(std::string_view s, std::size_t& exp_letter) noexcept {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && is_digit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && is_digit(s[i])) ++i, ++digits;
  }
  // Digits on either side of the point will do: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  exp_letter = std::string_view::npos;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    exp_letter = i++;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < n && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == n;
}

template <typename T>
ScanError parse_real_as(std::string_view s, T& out) noexcept {
  // Keeps the text within `copy` below, whose size is max_value_chars.
  if (s.size() > max_value_chars) return ScanError::syntax;
  std::size_t exp_letter = 0;
  if (!real_syntax(s, exp_letter)) return ScanError::syntax;
  // std::from_chars takes neither a leading plus nor a D exponent.
  if (s.front() == '+') s.remove_prefix(1), exp_letter -= (exp_letter != std::string_view::npos);
  const char* first = s.data();
  char copy[max_value_chars];
  // The text is a read-only view, so the letter is changed in a copy. For "+1D3" the offset 2
  // became 1 when the plus went, and "1D3" is read as "1e3".
  if (exp_letter != std::string_view::npos && (s[exp_letter] == 'D' || s[exp_letter] == 'd')) {
    s.copy(copy, s.size());
    copy[exp_letter] = 'e';
    first = copy;
  }
  T value{};
  // Reading straight into T rounds a float once, not first to double and then again.
  const auto [ptr, ec] = std::from_chars(first, first + s.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return ScanError::out_of_range;
  if (ec != std::errc() || ptr != first + s.size()) return ScanError::syntax;
  out = value;
  return ScanError::none;
}

}  // namespace

ScanError parse_int(std::string_view s, int& out) noexcept {
  const bool signed_text = !s.empty() && (s.front() == '+' || s.front() == '-');
  const std::string_view digits = s.substr(signed_text ? 1 : 0);
  if (digits.empty()) return ScanError::syntax;
  // This has to come before the plus is dropped: "+-5" is refused here for its second sign, but
  // would otherwise reach std::from_chars as "-5".
  for (char c : digits)
    if (!is_digit(c)) return ScanError::syntax;
  // std::from_chars takes a minus sign but not a plus sign.
  if (s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range) return ScanError::out_of_range;
  if (ec != std::errc() || ptr != s.data() + s.size()) return ScanError::syntax;
  out = value;
  return ScanError::none;
}

ScanError parse_real(std::string_view s, float& out) noexcept { return parse_real_as(s, out); }
ScanError parse_real(std::string_view s, double& out) noexcept { return parse_real_as(s, out); }

}  // namespace recio
