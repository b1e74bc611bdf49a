// Fuzz target: the formatted writer and the free-form text of numbers.
//
// Input layout:
//   byte 0     low four bits: the number of items (value % 9); high four
//              bits: which of the kept formats below the items are also
//              written with
//   per item   a kind byte (value % 4: integer, single, double, text), then
//              4 bytes (the bits of an integer or a single), 8 bytes (the
//              bits of a double, so infinities and NaNs too) or, for a
//              text, a length byte (value % 64) and that many characters
//   the rest   the format
//
// format_record is checked against a reading of the format of the
// target's own: the same formats must be accepted, the same error found,
// and the same record written: every blank and quoted string as it stands,
// every A field cut or right-justified, and every F and E field from the
// C library's printf of the same value (correctly rounded, ties to even),
// laid out with the optional leading zero, and asterisks for a value that
// does not fit.  A second call with the same format must give the same.
//
// The library keeps the first few valid formats a process uses and
// writes them from their kept form; any later format is read as it is
// written.  The target uses a table of kept formats of its own first, so
// that the input's format is read as it goes, and the items are written
// with one of the table's formats too, from its kept form.
// Every numeric item's free-form text (write_list, into a file read back)
// must read back as the identical value of its type.  Only the library's
// interface is used.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "recio/format.hpp"
#include "recio/record_io.hpp"

namespace {

using fuzz::check;
using fuzz::is_digit;
using recio::ListItem;

double number_of(const ListItem& item) {
  switch (item.kind()) {
    case ListItem::Kind::integer: return item.int_value();
    case ListItem::Kind::single_precision: return item.single_value();
    default: return item.double_value();
  }
}

// A number right-justified in `width`; the "0" of a `whole` that is only
// that digit may be left out when the field has no room for it.
std::string number_field(bool negative, std::string_view whole, std::string_view rest, int width) {
  const auto w = static_cast<std::size_t>(width);
  const std::string sign = negative ? "-" : "";
  std::string full = sign + std::string(whole) + std::string(rest);
  if (full.size() <= w) return std::string(w - full.size(), ' ') + full;
  if (whole == "0" && rest.size() > 1 && full.size() - 1 <= w) return sign + std::string(rest);
  return std::string(w, '*');
}

std::string non_finite_field(double v, int width) {
  const auto w = static_cast<std::size_t>(width);
  std::string word = std::isnan(v) ? "NaN" : v < 0 ? "-Infinity" : "Infinity";
  if (word.size() > w && !std::isnan(v)) word = v < 0 ? "-Inf" : "Inf";
  if (word.size() > w) return std::string(w, '*');
  return std::string(w - word.size(), ' ') + word;
}

std::string fixed_field(double v, int width, int digits) {
  if (!std::isfinite(v)) return non_finite_field(v, width);
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%#.*f", digits, v);
  std::string_view s = buf;
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t point = s.find('.');
  check(point != std::string_view::npos, "printf wrote no point");
  return number_field(negative, s.substr(0, point), s.substr(point), width);
}

std::string exponent_field(double v, int width, int digits) {
  if (!std::isfinite(v)) return non_finite_field(v, width);
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);  // [-]d.ddde+xx
  std::string_view s = buf;
  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t e = s.find('e');
  std::string rest = ".";
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') rest.push_back(s[i]);
  const int exponent = v == 0 ? 0 : std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
  const int magnitude = std::abs(exponent);
  if (magnitude > 999) return std::string(static_cast<std::size_t>(width), '*');
  char tail[8];
  std::snprintf(tail, sizeof tail, magnitude <= 99 ? "E%c%02d" : "%c%03d",
                exponent < 0 ? '-' : '+', magnitude);
  rest += tail;
  return number_field(negative, "0", rest, width);
}

std::string text_field(std::string_view t, int width) {
  if (width == 0) return std::string(t);
  const auto w = static_cast<std::size_t>(width);
  if (t.size() < w) return std::string(w - t.size(), ' ') + std::string(t);
  return std::string(t.substr(0, w));
}

// One edit of a format, as read by parse_format.
struct Edit {
  char kind = 'X';   // X (blanks), Q (quoted string), F, E or A
  int count = 1;     // repeat count of F, E and A
  int width = 0;     // n of nX, w of Fw.d, Ew.d and Aw (0 for A alone)
  int digits = 0;    // d
  std::string text;  // a quoted string's characters
};

constexpr int max_number = 200;  // the largest number a format may hold

// The format read on its own, from its description: a parenthesised,
// comma-separated list of edits, groups in parentheses (no repeat count),
// blanks around edits, commas and parentheses but not inside an edit,
// nothing after the closing parenthesis but blanks; nX, 'text' or "text"
// (a doubled quote stands for one), rFw.d, rEw.d (d >= 1), rAw and rA, in
// either case; every number at most 200, and n, r, w at least 1.
bool parse_format(std::string_view s, std::vector<Edit>& edits) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto blanks = [&] {
    while (i < n && s[i] == ' ') ++i;
  };
  // A number at i, if there is one; a large one comes back above the limit.
  auto number = [&](int& v) {
    if (i >= n || !is_digit(s[i])) return false;
    long long x = 0;
    for (; i < n && is_digit(s[i]); ++i) x = x > max_number ? x : x * 10 + (s[i] - '0');
    v = static_cast<int>(x);
    return true;
  };
  auto bounded = [&](int least, int& v) { return number(v) && v >= least && v <= max_number; };

  blanks();
  if (i >= n || s[i] != '(') return false;
  ++i;
  int depth = 1;
  enum class Want { first, item, separator } want = Want::first;
  for (;;) {
    blanks();
    if (i >= n) return false;
    const char c = s[i];
    if (c == ')' && want != Want::item) {
      ++i;
      want = Want::separator;
      if (--depth == 0) {
        blanks();
        return i == n;
      }
      continue;
    }
    if (want == Want::separator) {
      if (c != ',') return false;
      ++i;
      want = Want::item;
      continue;
    }
    if (c == '(') {
      ++i;
      ++depth;
      want = Want::first;
      continue;
    }
    Edit e;
    int num = 0;
    const bool counted = number(num);
    if (counted && (num < 1 || num > max_number)) return false;
    if (i >= n) return false;
    const char letter = (s[i] >= 'a' && s[i] <= 'z') ? static_cast<char>(s[i] - 'a' + 'A') : s[i];
    if (letter == '\'' || letter == '"') {
      if (counted) return false;
      e.kind = 'Q';
      for (++i;; ++i) {
        if (i >= n) return false;
        if (s[i] == letter) {
          if (i + 1 < n && s[i + 1] == letter) {
            e.text.push_back(letter);
            ++i;
            continue;
          }
          break;
        }
        e.text.push_back(s[i]);
      }
      ++i;
    } else if (letter == 'X') {
      if (!counted) return false;
      e.kind = 'X';
      e.width = num;
      ++i;
    } else if (letter == 'A') {
      e.kind = 'A';
      e.count = counted ? num : 1;
      ++i;
      if (i < n && is_digit(s[i]) && !bounded(1, e.width)) return false;
    } else if (letter == 'F' || letter == 'E') {
      e.kind = letter;
      e.count = counted ? num : 1;
      ++i;
      if (!bounded(1, e.width)) return false;
      if (i >= n || s[i] != '.') return false;
      ++i;
      if (!bounded(letter == 'E' ? 1 : 0, e.digits)) return false;
    } else {
      return false;
    }
    edits.push_back(std::move(e));
    want = Want::separator;
  }
}

// What format_record must give for a valid format: the record, edit by
// edit, and the error.  Output stops at the first F, E or A edit for which
// no item is left.
recio::FormatError expected_record(const std::vector<Edit>& edits,
                                   std::span<const ListItem> items, std::string& out) {
  std::size_t next = 0;
  bool writing = true;
  for (const Edit& e : edits) {
    if (e.kind == 'X') {
      if (writing) out.append(static_cast<std::size_t>(e.width), ' ');
      continue;
    }
    if (e.kind == 'Q') {
      if (writing) out += e.text;
      continue;
    }
    for (int r = 0; r < e.count && writing; ++r) {
      if (next == items.size()) {
        writing = false;
        break;
      }
      const ListItem& item = items[next++];
      const bool text = item.kind() == ListItem::Kind::text;
      if (text != (e.kind == 'A')) return recio::FormatError::wrong_item;
      if (e.kind == 'A')
        out += text_field(item.text(), e.width);
      else if (e.kind == 'F')
        out += fixed_field(number_of(item), e.width, e.digits);
      else
        out += exponent_field(number_of(item), e.width, e.digits);
    }
  }
  return next < items.size() ? recio::FormatError::too_many_items : recio::FormatError::none;
}

// Writes `items` under `format` and checks the record and the error.
void check_format(std::string_view format, std::span<const ListItem> items) {
  std::string record = "<>";  // output is appended to what is there
  const recio::FormatResult r = recio::format_record(format, items, record);
  check(record.compare(0, 2, "<>") == 0, "format_record changed what the record held");
  check(r.pos <= format.size(), "an error offset beyond the format");

  std::vector<Edit> edits;
  if (parse_format(format, edits)) {
    check(r.error != recio::FormatError::syntax, "a valid format was rejected");
    std::string expected = "<>";
    const recio::FormatError e = expected_record(edits, items, expected);
    check(r.error == e, "format_record gave the wrong error");
    check(record == expected, "format_record wrote a wrong record");
  } else {
    // Edits are read as they are written, so a wrong item can be found
    // before the part of the format that is not valid.
    check(r.error == recio::FormatError::syntax || r.error == recio::FormatError::wrong_item,
          "a format that is not valid was accepted");
  }

  // The same format again (a format may be kept once read) gives the same.
  std::string again = "<>";
  const recio::FormatResult r2 = recio::format_record(format, items, again);
  check(r2.error == r.error && r2.pos == r.pos && again == record,
        "a format used again gave another result");
}

// Formats for the library to keep: they are the first it sees.  Records
// up to 512 characters and longer, bare A fields, long runs of blanks and
// quoted strings, texts of 15 to 17 characters, nested groups.
const std::vector<std::string>& kept_formats() {
  static const std::vector<std::string> formats = [] {
    std::vector<std::string> f = {
        "(1X,F8.2,' - ',E11.4,A8)",
        "(F200.200,F200.2,F112.1)",
        "(F200.200,F200.2,F113.1)",
        "(A)",
        "(2A,'abc',A3)",
        "('it''s a quote',1X,\"dq\"\"\",2E15.7)",
        "(((F5.1,1X)),(2F4.1),E12.4)",
        "(200X,200X,200X,F200.199)",
        "('" + std::string(600, 'x') + "',F5.2,A)",
        "(8E200.199)",
        "(F5.0,F3.2,F2.2,F1.0,E5.1,E6.1,E4.1)",
        "((A2,1X),(A2),F9.3,A200)",
        "()",
        "(15X,'abcdefghijklmnop',F6.2,16X,'q',E9.2)",
        "('abcdefghijklmnopq',F6.2,'abcdefghijklmno',E9.2,17X)",
        "(4E10.3,4A5)",
    };
    // Used once each, with no items, they are kept.
    for (const std::string& format : f) {
      std::vector<Edit> edits;
      if (!parse_format(format, edits))
        fuzz::fault(("a format of the table is not valid: " + format.substr(0, 60)).c_str());
      check_format(format, {});
    }
    return f;
  }();
  return formats;
}

// The free-form text of a real number: a point, an exponent only beyond
// the moderate sizes, the words of the values that are not finite.
template <typename T>
void check_real_text(T v, std::string_view s) {
  if (std::isnan(v)) {
    check(s == "NaN", "NaN is not written NaN");
    return;
  }
  if (std::isinf(v)) {
    check(s == (v < 0 ? "-Infinity" : "Infinity"), "an infinity is not written Infinity");
    return;
  }
  check(s.find('.') != std::string_view::npos, "a real is written without a point");
  const T mag = std::fabs(v);
  const bool fixed = mag == 0 || (mag >= T(1e-3) && mag < T(1e7));
  const std::size_t e = s.find('E');
  if (fixed) {
    check(e == std::string_view::npos, "a real of moderate size is written with an exponent");
  } else {
    // E, a sign and at least two digits.
    check(e != std::string_view::npos && e + 3 < s.size() && (s[e + 1] == '+' || s[e + 1] == '-'),
          "a real is written without a proper exponent");
  }
  T back;
  const int status = fuzz::run_guarded([&] { recio::read_list_internal(s, {&back}); });
  check(status == -1, "a real's text cannot be read back");
  check(std::memcmp(&back, &v, sizeof v) == 0, "a real's text reads back as another value");
}

// The numbers among `items`, written with write_list as one record of a
// file: each is one blank and its text, the shortest that reads back as
// the identical value of its type.
void check_free_form(std::span<const ListItem> items) {
  std::vector<ListItem> numbers;
  for (const ListItem& item : items)
    if (item.kind() != ListItem::Kind::text) numbers.push_back(item);
  const std::string path = fuzz::write_scratch("free_form", "");
  const int status = fuzz::run_guarded([&] {
    recio::open_unit(2, path, recio::Status::unknown);
    recio::write_list(2, numbers);
    recio::close_unit(2);
  });
  check(status == -1, "a free-form record could not be written");
  const std::string file = fuzz::read_whole_file(path);
  check(!file.empty() && file.back() == '\n' && file.find('\n') == file.size() - 1,
        "write_list did not write one record");
  std::string_view rest(file.data(), file.size() - 1);
  for (const ListItem& item : numbers) {
    check(rest.size() > 1 && rest[0] == ' ' && rest[1] != ' ', "a number is not one blank and its text");
    rest.remove_prefix(1);
    const std::string_view text = rest.substr(0, rest.find(' '));
    rest.remove_prefix(text.size());
    switch (item.kind()) {
      case ListItem::Kind::integer: {
        char ref[32];
        std::snprintf(ref, sizeof ref, "%d", item.int_value());
        check(text == ref, "an integer is written wrongly");
        break;
      }
      case ListItem::Kind::single_precision:
        check_real_text(item.single_value(), text);
        break;
      default:
        check_real_text(item.double_value(), text);
        break;
    }
  }
  check(rest.empty(), "a free-form record holds more than its numbers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::install_end_handler();
  kept_formats();
  if (size < 1) return 0;
  const std::size_t count = (data[0] & 0x0F) % 9;
  std::size_t pos = 1;
  std::vector<ListItem> items;
  std::vector<std::string> texts;
  texts.reserve(count);  // items keep views of these
  for (std::size_t k = 0; k < count && pos < size; ++k) {
    const int kind = data[pos++] % 4;
    const std::size_t need = kind == 3 ? 1 : kind == 2 ? 8 : 4;
    if (size - pos < need) break;
    if (kind == 0) {
      std::int32_t v;
      std::memcpy(&v, data + pos, 4);
      items.emplace_back(static_cast<int>(v));
    } else if (kind == 1) {
      float v;
      std::memcpy(&v, data + pos, 4);
      items.emplace_back(v);
    } else if (kind == 2) {
      double v;
      std::memcpy(&v, data + pos, 8);
      items.emplace_back(v);
    } else {
      const std::size_t len = data[pos] % 64;
      if (size - pos - 1 < len) break;
      texts.emplace_back(reinterpret_cast<const char*>(data + pos + 1), len);
      items.emplace_back(std::string_view(texts.back()));
      pos += len;
    }
    pos += need;
  }
  const std::string_view format(reinterpret_cast<const char*>(data + pos), size - pos);

  check_format(format, items);
  check_format(kept_formats()[data[0] >> 4], items);
  check_free_form(items);
  fuzz::check_clean_state();
  return 0;
}
