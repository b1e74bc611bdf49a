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
//   byte 3     seed of the piece sizes and of the long record's length
//   the rest   the text: records separated by newlines
//
// The same read is done several ways, which must agree on whether it
// succeeds, on every value read and, where it fails, on why:
//   - a ListScanner fed every record whole;
//   - a ListScanner fed every record in random pieces;
//   - read_list from unit 1 on a file holding the text, then read_text of
//     the record after the one the read ended in, and read_list_internal
//     over that record;
//   - read_list_internal over the whole text as one record.
// Every value of the first record is also converted on its own, and the
// result compared with the C library's reading of it.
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
#include "recio/list_scanner.hpp"
#include "recio/number_scan.hpp"
#include "recio/record_io.hpp"
#include "recio/unit_table.hpp"

namespace {

using fuzz::check;
using recio::ListItem;
using recio::ListScanner;
using recio::ScanError;

constexpr std::size_t max_items = 8;

// Where the items of one reading put their values.  Every reading starts
// from the same bytes, so two readings agree exactly when their values
// compare equal byte for byte.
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

std::vector<ListItem> items_into(Values& v, std::span<const int> kinds) {
  std::vector<ListItem> items;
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

// A small deterministic generator of piece sizes.
struct Rng {
  std::uint32_t s;
  std::uint32_t next() noexcept {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

// How one reading ended.
struct Outcome {
  enum class End { done, failed, eof };
  End end = End::eof;
  ListScanner::Error error = ListScanner::Error::none;
  std::size_t filled = 0;
  std::string value;       // the offending value's text
  std::size_t record = 0;  // the record the reading ended in

  bool operator==(const Outcome&) const = default;
};

// Feeds `rec` to `scan`, whole or in random pieces, until the scan is
// done or fails.
void feed_record(ListScanner& scan, std::string_view rec, Rng* rng) {
  if (rng == nullptr) {
    const std::size_t used = scan.feed(rec);
    check(used <= rec.size(), "feed used more than it was given");
    check(used == rec.size() || scan.done() || scan.failed(),
          "feed stopped early without being done or failing");
    return;
  }
  std::size_t pos = 0;
  while (pos < rec.size() && !scan.done() && !scan.failed()) {
    if (rng->next() % 8 == 0) check(scan.feed({}) == 0, "an empty piece was used");
    const std::size_t rest = rec.size() - pos;
    const std::size_t most = rng->next() % 2 ? 3 : 40;
    const std::size_t k = 1 + rng->next() % (rest < most ? rest : most);
    const std::size_t used = scan.feed(rec.substr(pos, k));
    check(used <= k, "feed used more than it was given");
    check(used == k || scan.done() || scan.failed(),
          "feed stopped early without being done or failing");
    pos += k;
  }
}

// A read as read_list does it, over records already split.
Outcome scan_records(const std::vector<std::string_view>& records,
                     std::span<const ListItem> items, Rng* rng) {
  ListScanner scan(items);
  Outcome o;
  for (std::size_t r = 0; r < records.size(); ++r) {
    o.record = r;
    feed_record(scan, records[r], rng);
    if (!scan.done() && !scan.failed()) scan.end_record();
    if (scan.failed()) {
      check(scan.error() != ListScanner::Error::none, "failed with no error");
      o.end = Outcome::End::failed;
      o.error = scan.error();
      o.filled = scan.items_filled();
      o.value = scan.value_text();
      check(o.filled < items.size(), "failed with every item filled");
      return o;
    }
    if (scan.done()) {
      o.end = Outcome::End::done;
      o.filled = scan.items_filled();
      check(o.filled == items.size(), "done without every item filled");
      return o;
    }
  }
  o.end = Outcome::End::eof;
  o.filled = scan.items_filled();
  o.record = records.size();
  return o;
}

// The records of a file: lines ended by a newline, a carriage return
// before the newline not included; a last line without a newline is a
// record (without a carriage return at its very end).
std::vector<std::string_view> split_records(std::string_view text) {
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

// read_list_internal over `text` must agree with a scan of it as one record.
void check_internal(std::string_view text, std::span<const int> kinds) {
  Values expected;
  const std::vector<ListItem> scan_items = items_into(expected, kinds);
  const Outcome o = scan_records({text}, scan_items, nullptr);
  Values got;
  const std::vector<ListItem> items = items_into(got, kinds);
  const int status = fuzz::run_guarded([&] {
    recio::read_list_internal(text, items);
  });
  if (o.end == Outcome::End::done)
    check(status == -1, "read_list_internal failed where the scanner read every item");
  else
    check(status == recio::failure_status, "read_list_internal did not fail as a scan did");
  check(got == expected, "read_list_internal and the scanner read different values");
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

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

void check_parse_int(std::string_view s) {
  int out = 0x5A5A5A5A;
  const ScanError e = recio::parse_int(s, out);
  if (s.size() > recio::max_value_chars) {
    check(e == ScanError::syntax && out == 0x5A5A5A5A, "a value of more than 4096 characters was read");
    return;
  }
  if (!integer_text(s)) {
    check(e == ScanError::syntax && out == 0x5A5A5A5A, "an integer was read from a non-integer");
    return;
  }
  const bool negative = s[0] == '-';
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  while (i + 1 < s.size() && s[i] == '0') ++i;  // leading zeros
  const std::string_view digits = s.substr(i);
  long long v = 0;
  bool fits = digits.size() <= 10;
  if (fits) {
    for (char c : digits) v = v * 10 + (c - '0');
    if (negative) v = -v;
    fits = v >= -2147483648LL && v <= 2147483647LL;
  }
  if (fits)
    check(e == ScanError::none && out == v, "an integer was read wrongly");
  else
    check(e == ScanError::out_of_range && out == 0x5A5A5A5A,
          "an integer beyond 32 bits was not out of range");
}

template <typename T>
void check_parse_real(std::string_view s) {
  T out;
  std::memset(static_cast<void*>(&out), 0x5A, sizeof out);
  const T sentinel = out;
  const ScanError e = recio::parse_real(s, out);
  const bool untouched = std::memcmp(&out, &sentinel, sizeof out) == 0;
  if (s.size() > recio::max_value_chars) {
    check(e == ScanError::syntax && untouched, "a value of more than 4096 characters was read");
    return;
  }
  if (!real_text(s)) {
    check(e == ScanError::syntax && untouched, "a real number was read from a non-number");
    return;
  }
  // The C library's reading, correctly rounded too, with D as E.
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
  T ref;
  if constexpr (sizeof(T) == sizeof(float))
    ref = std::strtof(c.c_str(), &end);
  else
    ref = std::strtod(c.c_str(), &end);
  check(end == c.c_str() + c.size(), "the C library did not read a whole real number");
  if (std::isinf(ref) || (ref == 0 && nonzero)) {
    check(e == ScanError::out_of_range && untouched,
          "a real number beyond its type was not out of range");
  } else {
    check(e == ScanError::none, "a real number in range was not read");
    check(std::memcmp(&out, &ref, sizeof out) == 0,
          "a real number was read differently from the C library");
  }
}

// Each value of `rec` (blanks, tabs and commas separate them) read as an
// integer, a single and a double.
void check_values(std::string_view rec) {
  std::size_t i = 0;
  int count = 0;
  while (i < rec.size() && count < 16) {
    while (i < rec.size() && (rec[i] == ' ' || rec[i] == '\t' || rec[i] == ',')) ++i;
    const std::size_t start = i;
    while (i < rec.size() && rec[i] != ' ' && rec[i] != '\t' && rec[i] != ',') ++i;
    if (i == start) break;
    const std::string_view value = rec.substr(start, i - start);
    check_parse_int(value);
    check_parse_real<float>(value);
    check_parse_real<double>(value);
    ++count;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::install_end_handler();
  if (size < 4) return 0;
  const std::size_t count = (data[0] & 0x0F) % 9;
  const bool padded = (data[0] & 0x30) == 0x30;
  const unsigned type_bits = data[1] | (data[2] << 8);
  int kinds_buf[max_items];
  for (std::size_t k = 0; k < count; ++k) kinds_buf[k] = static_cast<int>((type_bits >> (2 * k)) & 3);
  const std::span<const int> kinds(kinds_buf, count);
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

  // The scanner, whole records and pieces.
  const std::vector<std::string_view> records = split_records(text);
  Values whole_values;
  const Outcome whole = scan_records(records, items_into(whole_values, kinds), nullptr);
  Values piece_values;
  Rng rng{0x9E3779B9u ^ (static_cast<std::uint32_t>(data[3]) << 8) ^
          static_cast<std::uint32_t>(size)};
  const Outcome pieces = scan_records(records, items_into(piece_values, kinds), &rng);
  check(pieces == whole, "reading in pieces ended differently from reading whole records");
  check(piece_values == whole_values, "reading in pieces gave different values");

  // read_list from a file on unit 1.
  std::string file;
  if (padded) {
    file.assign(recio::read_buffer_size - 1 - data[3] % 64, '#');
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
  check(unit_values == whole_values, "read_list gave different values from the scanner");
  if (whole.end == Outcome::End::done) {
    check(status == -1, "read_list failed where the scanner read every item");
    // The rest of the last record read is skipped: the next read starts
    // at the following record.
    recio::Text<40> next;
    bool got = false;
    status = fuzz::run_guarded([&] { got = recio::read_text(1, next, recio::AtEnd::report); });
    check(status == -1, "read_text failed");
    const std::size_t following = whole.record + 1;
    check(got == (following < records.size()), "read_text disagreed about the end of the file");
    if (got) {
      check(next == recio::Text<40>(records[following]), "read_text read the wrong record");
      check_internal(next.view(), kinds);
    }
    status = fuzz::run_guarded([] { recio::close_unit(1); });
    check(status == -1, "closing unit 1 failed");
  } else {
    check(status == recio::failure_status, "read_list did not fail as the scanner did");
  }

  // read_list_internal over the whole text, newlines and all.
  check_internal(text, kinds);

  if (!records.empty()) check_values(records[0]);
  fuzz::check_clean_state();
  return 0;
}
