// Fuzz target: the free-form reader.
//
// Input layout:
//   byte 0     low four bits: the number of items (value % 9); bits 4
//              and 5 both set: the data file starts with a record of some
//              64 KiB, read with read_text before the read, so that the
//              records that follow straddle the edge of the unit's read
//              buffer
//   bytes 1-2  the item types, two bits per item from the low bits of
//              byte 1 up: 0 integer, 1 single, 2 or 3 double
//   byte 3     sets the long record's length
//   the rest   the text: records separated by newlines
//
// The same read is done several ways, which must agree with a reading of
// the rules of the target's own (values separated by blanks, tabs or one
// comma; no null values; each value read as the C library reads it, in
// range for its type), on whether it succeeds and on every value read:
//   - read_list from unit 1 on a file holding the text, then read_text of
//     the record after the one the read ended in, and read_list_internal
//     over that record;
//   - read_list_internal over the whole text as one record.
// Every value of the first record is also read on its own as an integer,
// a single and a double.  Only the library's interface is used.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "list_values.hpp"
#include "recio/record_io.hpp"

namespace {

using fuzz::check;
using fuzz::is_digit;
using fuzz::items_into;
using fuzz::max_items;
using fuzz::split_records;
using fuzz::Values;
using recio::ListItem;

// The library reads a file this many bytes at a time.
constexpr std::size_t read_buffer = 64 * 1024;
// Longer values are not read.
constexpr std::size_t max_value_chars = 4096;

// The integer grammar: an optional sign, then one or more digits.
bool integer_text(std::string_view s) noexcept {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!is_digit(s[i])) return false;
  return true;
}

// The real grammar: an optional sign, digits with an optional point and a
// digit on at least one side of it, then optionally E or D (either case),
// an optional sign and one or more digits.
bool real_text(std::string_view s) noexcept {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < n && is_digit(s[i]); ++i) ++digits;
  if (i < n && s[i] == '.')
    for (++i; i < n && is_digit(s[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i == n) return true;
  if (s[i] != 'E' && s[i] != 'e' && s[i] != 'D' && s[i] != 'd') return false;
  ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t exp_start = i;
  while (i < n && is_digit(s[i])) ++i;
  return i > exp_start && i == n;
}

// The integer `s` as the rules read it: false when it is not an integer
// or not one of 32 bits.
bool read_int(std::string_view s, int& out) {
  if (s.size() > max_value_chars || !integer_text(s)) return false;
  const bool negative = s[0] == '-';
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  while (i + 1 < s.size() && s[i] == '0') ++i;  // leading zeros
  const std::string_view digits = s.substr(i);
  if (digits.size() > 10) return false;
  long long v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  if (negative) v = -v;
  if (v < -2147483648LL || v > 2147483647LL) return false;
  out = static_cast<int>(v);
  return true;
}

// The real number `s` as the C library reads it (correctly rounded, D as
// E): false when it is not a real number, or one beyond its type (an
// overflow, or a value that is not zero underflowing to zero).
template <typename T>
bool read_real(std::string_view s, T& out) {
  if (s.size() > max_value_chars || !real_text(s)) return false;
  std::string c(s);
  bool nonzero = false;
  for (char& ch : c) {
    if (ch == 'D' || ch == 'd' || ch == 'E' || ch == 'e') {
      ch = 'e';
      break;
    }
    if (ch >= '1' && ch <= '9') nonzero = true;
  }
  char* end = nullptr;
  T v;
  if constexpr (sizeof(T) == sizeof(float))
    v = std::strtof(c.c_str(), &end);
  else
    v = std::strtod(c.c_str(), &end);
  check(end == c.c_str() + c.size(), "the C library did not read a whole real number");
  if (std::isinf(v) || (v == 0 && nonzero)) return false;
  out = v;
  return true;
}

bool read_value(std::string_view s, int kind, Values& v, std::size_t k) {
  switch (kind) {
    case 0: return read_int(s, v.i[k]);
    case 1: return read_real(s, v.f[k]);
    default: return read_real(s, v.d[k]);
  }
}

// How a reading ends.
struct Outcome {
  enum class End { done, failed, eof };
  End end = End::eof;
  std::size_t record = 0;  // the record it ended in, when done
};

// A read of `kinds` over `records` by the rules, into `v`.
Outcome read_by_the_rules(const std::vector<std::string_view>& records,
                          std::span<const int> kinds, Values& v) {
  Outcome o;
  if (kinds.empty()) {  // a read of nothing passes over one record
    if (!records.empty()) o.end = Outcome::End::done;
    return o;
  }
  bool any_value = false;     // a value has been read
  bool comma_pending = false;  // a comma since the last value
  std::size_t next = 0;
  for (std::size_t r = 0; r < records.size(); ++r) {
    const std::string_view rec = records[r];
    std::size_t i = 0;
    while (i < rec.size()) {
      const char c = rec[i];
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (c == ',') {
        if (comma_pending || !any_value) {  // a null value
          o.end = Outcome::End::failed;
          return o;
        }
        comma_pending = true;
        ++i;
      } else {
        std::size_t j = i;
        while (j < rec.size() && rec[j] != ' ' && rec[j] != '\t' && rec[j] != ',') ++j;
        any_value = true;
        comma_pending = false;
        if (!read_value(rec.substr(i, j - i), kinds[next], v, next)) {
          o.end = Outcome::End::failed;
          return o;
        }
        if (++next == kinds.size()) {
          o.end = Outcome::End::done;
          o.record = r;
          return o;
        }
        i = j;
      }
    }
  }
  return o;
}

// read_list_internal over `text` must read as the rules read it as one
// record; where it cannot, the run ends with `failed_status`: refused for
// a record just read from a file, a failure for any other text.
void check_internal(std::string_view text, std::span<const int> kinds,
                    int failed_status = recio::failure_status) {
  Values expected;
  const Outcome o = read_by_the_rules({text}, kinds, expected);
  Values got;
  const std::vector<ListItem> items = items_into(got, kinds);
  const int status = fuzz::run_guarded([&] { recio::read_list_internal(text, items); });
  if (o.end == Outcome::End::done)
    check(status == -1, "read_list_internal failed where the rules read every item");
  else
    check(status == failed_status, "read_list_internal did not fail where the rules do");
  check(got == expected, "read_list_internal read other values than the rules");
}

// Each value of `rec` (blanks, tabs and commas separate them) read on its
// own as an integer, a single and a double.
void check_values(std::string_view rec) {
  std::size_t i = 0;
  int count = 0;
  while (i < rec.size() && count < 16) {
    while (i < rec.size() && (rec[i] == ' ' || rec[i] == '\t' || rec[i] == ',')) ++i;
    const std::size_t start = i;
    while (i < rec.size() && rec[i] != ' ' && rec[i] != '\t' && rec[i] != ',') ++i;
    if (i == start) break;
    const std::string_view value = rec.substr(start, i - start);
    for (const int kind : {0, 1, 2}) check_internal(value, {&kind, 1});
    ++count;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::install_end_handler();
  if (size < 4) return 0;
  const std::size_t count = (data[0] & 0x0F) % 9;
  const bool padded = (data[0] & 0x30) == 0x30;
  const unsigned type_bits = static_cast<unsigned>(data[1] | (data[2] << 8));
  int kinds_buf[max_items];
  for (std::size_t k = 0; k < count; ++k) kinds_buf[k] = static_cast<int>((type_bits >> (2 * k)) & 3);
  const std::span<const int> kinds(kinds_buf, count);
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

  // The rules.
  const std::vector<std::string_view> records = split_records(text);
  Values expected;
  const Outcome rules = read_by_the_rules(records, kinds, expected);

  // read_list from a file on unit 1.
  std::string file;
  if (padded) {
    file.assign(read_buffer - 1 - data[3] % 64, '#');
    file.push_back('\n');
  }
  file.append(text);
  const std::string path = fuzz::write_scratch("records", file);
  Values unit_values;
  const std::vector<ListItem> unit_items = items_into(unit_values, kinds);
  int status = fuzz::run_guarded([&] {
    recio::open_unit(1, path, recio::Status::old);
    if (padded) {
      recio::Text<8> head;
      check(recio::read_text(1, head), "read_text did not read the long record");
      check(head.view() == "########", "read_text read the long record wrongly");
    }
    recio::read_list(1, unit_items);
  });
  check(unit_values == expected, "read_list read other values than the rules");
  if (rules.end == Outcome::End::done) {
    check(status == -1, "read_list failed where the rules read every item");
    // The rest of the last record read is skipped: the next read starts
    // at the following record.
    recio::Text<40> next;
    bool got = false;
    status = fuzz::run_guarded([&] { got = recio::read_text(1, next, recio::AtEnd::report); });
    check(status == -1, "read_text failed");
    const std::size_t following = rules.record + 1;
    check(got == (following < records.size()), "read_text disagreed about the end of the file");
    if (got) {
      check(next == recio::Text<40>(records[following]), "read_text read the wrong record");
      check_internal(next.view(), kinds, recio::refused_status);
    }
    status = fuzz::run_guarded([] { recio::close_unit(1); });
    check(status == -1, "closing unit 1 failed");
  } else {
    // A file's content that cannot be read is refused for it.
    check(status == recio::refused_status, "read_list did not fail where the rules do");
  }

  // read_list_internal over the whole text, newlines and all.
  check_internal(text, kinds);

  if (!records.empty()) check_values(records[0]);
  fuzz::check_clean_state();
  return 0;
}
