#include "molfile/data_file_values.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace molfile {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

enum class Scan { ok, syntax, out_of_range };

Scan parse_integer(std::string_view s, int& out) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return Scan::syntax;
  constexpr std::uint64_t beyond = std::uint64_t{1} << 32;
  std::uint64_t value = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return Scan::syntax;
    if (value < beyond) value = value * 10 + static_cast<unsigned>(s[i] - '0');
  }
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (value > limit) return Scan::out_of_range;
  out = negative ? static_cast<int>(-static_cast<std::int64_t>(value)) : static_cast<int>(value);
  return Scan::ok;
}

// Checks the real-number grammar; `exp_letter` is the offset of the
// exponent letter, or npos.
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

// Converts straight to T, correctly rounded; overflow, and a non-zero
// value that underflows to zero, are out of range.
template <typename T>
Scan parse_real(std::string_view s, T& out) noexcept {
  std::size_t exp_letter = 0;
  if (!real_syntax(s, exp_letter)) return Scan::syntax;
  // std::from_chars takes neither a leading plus nor a D exponent.
  if (s.front() == '+') {
    s.remove_prefix(1);
    if (exp_letter != std::string_view::npos) --exp_letter;
  }
  char copy[max_value_chars];
  const char* first = s.data();
  if (exp_letter != std::string_view::npos && (s[exp_letter] == 'D' || s[exp_letter] == 'd')) {
    s.copy(copy, s.size());
    copy[exp_letter] = 'e';
    first = copy;
  }
  T value{};
  const auto [ptr, ec] = std::from_chars(first, first + s.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return Scan::out_of_range;
  if (ec != std::errc() || ptr != first + s.size()) return Scan::syntax;
  out = value;
  return Scan::ok;
}

}  // namespace

std::string quoted(std::string_view s) {
  constexpr std::size_t shown = 60;
  std::string q = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == shown) {
      q += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      q += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      q += hex;
    }
  }
  return q + "\"";
}

namespace {

std::string value_error(std::string_view text, ValueTarget::Kind kind, Scan scan) {
  if (scan == Scan::out_of_range) {
    const char* range = kind == ValueTarget::Kind::integer ? "a 32-bit integer"
                        : kind == ValueTarget::Kind::real
                            ? "a double-precision real number"
                            : "a single-precision real number";
    return "cannot read " + quoted(text) + " as " + range + ": out of range";
  }
  std::string what = "cannot read " + quoted(text) +
                     (kind == ValueTarget::Kind::integer ? " as an integer" : " as a real number");
  if (text.find('*') != std::string_view::npos)
    what += " (repeat counts are not accepted)";
  else if (text.find('/') != std::string_view::npos)
    what += " (a slash is not accepted)";
  return what;
}

Scan convert(std::string_view text, const ValueTarget& target) noexcept {
  switch (target.kind()) {
    case ValueTarget::Kind::integer: return parse_integer(text, *static_cast<int*>(target.pointer()));
    case ValueTarget::Kind::single: return parse_real(text, *static_cast<float*>(target.pointer()));
    case ValueTarget::Kind::real: return parse_real(text, *static_cast<double*>(target.pointer()));
    case ValueTarget::Kind::single_range: {
      float single = 0.0f;
      const Scan scan = parse_real(text, single);
      return scan == Scan::ok ? parse_real(text, *static_cast<double*>(target.pointer())) : scan;
    }
  }
  return Scan::syntax;
}

}  // namespace

bool RecordCursor::next(std::string_view& line) noexcept {
  if (rest_.empty()) return false;
  const std::size_t nl = rest_.find('\n');
  if (nl == std::string_view::npos) {
    line = rest_;
    rest_ = {};
  } else {
    line = rest_.substr(0, nl);
    rest_.remove_prefix(nl + 1);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ++number_;
  return true;
}

std::size_t read_values(std::string_view line, std::initializer_list<ValueTarget> targets,
                        std::string& error) {
  error.clear();
  const ValueTarget* next = targets.begin();
  bool any_value = false;
  bool comma_pending = false;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && next != targets.end()) {
    const char c = line[i];
    if (is_blank(c)) {
      ++i;
    } else if (c == ',') {
      ++i;
      if (comma_pending || !any_value) {
        error = "a comma with no value before it (null values are not accepted)";
        break;
      }
      comma_pending = true;
    } else {
      std::size_t j = i + 1;
      while (j < n && !is_blank(line[j]) && line[j] != ',') ++j;
      const std::string_view text = line.substr(i, j - i);
      any_value = true;
      comma_pending = false;
      if (text.size() > max_value_chars) {
        error = "a value of more than " + std::to_string(max_value_chars) +
                " characters cannot be read";
        break;
      }
      const Scan scan = convert(text, *next);
      if (scan != Scan::ok) {
        error = value_error(text, next->kind(), scan);
        break;
      }
      ++next;
      // A blank straight after a value goes with it.
      i = (j < n && is_blank(line[j])) ? j + 1 : j;
    }
  }
  return static_cast<std::size_t>(next - targets.begin());
}

}  // namespace molfile
