/*
 * Joins the program's record reads and writes to the layers beneath: the unit table moves bytes,
 * ListScanner turns text into values, and the number and format writers build text. A read takes
 * its record from the unit piece by piece; a list or formatted write builds the whole record
 * before handing it over. read_record also keeps a copy of its text and origin in last_text, which
 * read_list_internal consults to name the file and record of a bad value. Errors not reported to
 * the caller end the run, through refuse, internal_error or the unit table's handler.
 */
#include "recio/record_io.hpp"

#include <signal.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "recio/failure.hpp"
#include "recio/format.hpp"
#include "recio/list_scanner.hpp"
#include "recio/quoted.hpp"
#include "recio/real_text.hpp"
#include "recio/unit_table.hpp"

namespace recio {

namespace {

// The message goes in as an argument, since a file name in it may hold a percent sign.
void unit_step_failed(const char* message) { fail("%s", message); }

// The run's part in the layers below, set before any unit can be used: a
// step the unit table cannot do is a failure, and a failure discards what
// the units hold unfinished.
[[maybe_unused]] const bool run_wired =
    (on_unit_failure(unit_step_failed), on_failure(discard_all_units), true);

// Standard output's reader has gone, and the program is a filter that
// ends then as one ended by SIGPIPE does.
void standard_output_gone() { end_quietly(128 + SIGPIPE); }

// How a read that cannot be done ends the run.  What a file named by the
// program holds was read and is refused for it (refused_status); standard
// input holds the answers to the program's questions, and one that cannot
// be used is a failure, as a usage error is.
int content_status(const Unit& u) noexcept { return u.owns_fd ? refused_status : failure_status; }

// Where the text last filled by read_text came from, so that a failure
// while reading values from that text names the file and the record.
struct TextOrigin {
  // Only compared, never dereferenced, so the variable it pointed to may be gone by then.
  const char* data = nullptr;
  std::string text;  // what read_text put there
  std::string name;
  long record = 0;
  int status = failure_status;  // how a value in it that cannot be read ends the run

  // Whether `t` is still that text, where read_text left it.
  bool is(std::string_view t) const noexcept { return t.data() == data && t == text; }
};
// One origin only: each successful read_record replaces it, and text from an earlier read then
// counts as an internal record.
TextOrigin last_text;

// Only trailing blanks go, the padding that read_record leaves in a variable; a name of nothing
// but blanks becomes empty.
std::string trim_blanks(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  return std::string(name.substr(0, n));
}

const char* kind_name(ListItem::Kind kind) noexcept {
  return kind == ListItem::Kind::integer ? "an integer" : "a real number";
}

const char* range_name(ListItem::Kind kind) noexcept {
  switch (kind) {
    case ListItem::Kind::integer: return "a 32-bit integer";
    case ListItem::Kind::single_precision: return "a single-precision real number";
    default: return "a double-precision real number";
  }
}

// The asterisk is looked for first, so "2*3/4" gets the hint about repeat counts.
const char* value_hint(std::string_view text) noexcept {
  if (text.find('*') != std::string_view::npos) return " (repeat counts are not accepted)";
  if (text.find('/') != std::string_view::npos) return " (a slash is not accepted)";
  return "";
}

// Ends the run with `status` for a scan that failed in record `record` of
// `where`.
[[noreturn]] void scan_failed(const ListScanner& scan, const std::string& where, long record,
                              int status) {
  // Each case ends in refuse, which does not return, so none falls into the next.
  const std::string_view text = scan.value_text();
  const ListItem::Kind kind = scan.failed_item().kind();
  switch (scan.error()) {
    case ListScanner::Error::out_of_range:
      refuse(status, "%s:%ld: cannot read %s as %s: out of range", where.c_str(), record,
             quoted(text), range_name(kind));
    case ListScanner::Error::null_value:
      refuse(status, "%s:%ld: a comma with no value before it (null values are not accepted)",
             where.c_str(), record);
    case ListScanner::Error::too_long:
      refuse(status, "%s:%ld: a value of more than %zu characters cannot be read", where.c_str(),
             record, max_value_chars);
    default:
      refuse(status, "%s:%ld: cannot read %s as %s%s", where.c_str(), record, quoted(text),
             kind_name(kind), value_hint(text));
  }
}

// Runs before any input is consumed: the scan stores through the items, and the wording of its
// errors knows numeric kinds only.
void check_read_items(std::span<const ListItem> items) {
  for (const ListItem& item : items)
    if (!item.is_target() || item.kind() == ListItem::Kind::text)
      internal_error("a read was given an item that is not a numeric variable");
}

[[noreturn]] void unexpected_end(const Unit& u) {
  refuse(content_status(u), "%s: unexpected end of file after record %ld", u.name.c_str(),
         u.records);
}

// Reads the next record into `var` (see read_text).  `length` receives
// the record's length without its trailing blanks.
bool read_record(int unit, std::span<char> var, AtEnd at_end, std::size_t& length) {
  Unit& u = reading_unit(unit);
  if (!begin_record(u)) {
    if (at_end == AtEnd::report) return false;
    unexpected_end(u);
  }
  std::size_t filled = 0;
  std::size_t seen = 0;
  length = 0;
  bool ended = false;
  // Runs to the end of the record even when `var` is full, so that the next read starts on a new
  // record and `length` covers the part cut off. With 5 characters of room and the pieces "ab" and
  // "cdefg  ", `var` gets "abcde" and `length` becomes 2 + 4 + 1 = 7.
  while (!ended) {
    const std::string_view piece = next_piece(u, ended);
    const std::size_t n = std::min(piece.size(), var.size() - filled);
    if (n > 0) std::memcpy(var.data() + filled, piece.data(), n);
    filled += n;
    const std::size_t last = piece.find_last_not_of(' ');
    // A piece of blanks alone leaves `length` as it is; a later piece with other characters counts
    // those blanks in through `seen`.
    if (last != std::string_view::npos) length = seen + last + 1;
    seen += piece.size();
  }
  std::memset(var.data() + filled, ' ', var.size() - filled);
  // Taken after the padding, because TextOrigin::is compares the whole variable, blanks included;
  // a shorter view of it is not recognised.
  last_text.data = var.data();
  last_text.text.assign(var.data(), var.size());
  last_text.name = u.name;
  last_text.record = u.records;
  last_text.status = content_status(u);
  return true;
}

}  // namespace

void open_unit(int unit, std::string_view name, Status status) {
  const std::string path = trim_blanks(name);
  // Every status other than old opens the unit for writing.
  if (status == Status::old)
    open_reading(unit, path);
  else
    open_writing(unit, path);
}

void close_unit(int unit) { finish_unit(unit); }

void write_bytes(int unit, std::string_view bytes) { put_bytes(writing_unit(unit), bytes); }

void close_units_together(std::initializer_list<int> units) {
  finish_units_together(std::span<const int>(units.begin(), units.size()));
}

bool same_output_file(std::string_view a, std::string_view b) {
  OutputIdentity ia;
  OutputIdentity ib;
  // False also when either name has no identity to compare, so one terminal or pipe named twice
  // does not count as the same file.
  return output_identity(trim_blanks(a), ia) && output_identity(trim_blanks(b), ib) && ia == ib;
}

void note_file_read(int fd, std::string_view name) {
  struct stat st {};
  // A descriptor that cannot be examined, or is no regular file, is passed over silently. The name
  // is quoted here because the unit table keeps it as messages show it.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) note_file_read(st, quoted_name(name));
}

void note_file_read(std::string_view name) {
  struct stat st {};
  // The copy supplies the terminator that stat needs. Unlike in open_unit, trailing blanks stay
  // part of the name.
  const std::string path(name);
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) note_file_read(st, quoted_name(name));
}

void note_standard_input_read() { note_standard_input(); }

bool read_text(int unit, std::span<char> var, AtEnd at_end) {
  std::size_t length = 0;
  return read_record(unit, var, at_end, length);
}

void read_name(int unit, std::span<char> var) {
  std::size_t length = 0;
  read_record(unit, var, AtEnd::fail, length);
  // A name cut short could mean another file, so it is refused. Trailing blanks do not count:
  // "abc" and 20 blanks fit a variable of 10.
  if (length > var.size()) {
    const Unit& u = reading_unit(unit);
    refuse(content_status(u), "%s:%ld: a file name may have at most %zu characters; this one has %zu",
           u.name.c_str(), u.records, var.size(), length);
  }
}

long record_number(int unit) { return unit_numbered(unit).records; }

void write_text(int unit, std::string_view var) { put_record(writing_unit(unit), var); }

void read_list(int unit, std::span<const ListItem> items) {
  check_read_items(items);
  Unit& u = reading_unit(unit);
  ListScanner scan(items);
  // The body runs at least once, so even an empty item list uses up one record. Three items are
  // filled from the records "1 2" and "3" in two rounds.
  do {
    if (!begin_record(u)) unexpected_end(u);
    bool ended = false;
    // Stops once the last item is filled, so whatever follows it in the record is not examined.
    while (!ended && !scan.done()) {
      scan.feed(next_piece(u, ended));
      if (scan.failed()) scan_failed(scan, u.name, u.records, content_status(u));
    }
    // The scan finished before the record's last piece; the rest must be skipped or the next read
    // would begin in mid-record.
    if (!ended) {
      skip_record_rest(u);
    } else {
      // A value that touches the end of the record is complete only now, and may fail only now.
      scan.end_record();
      if (scan.failed()) scan_failed(scan, u.name, u.records, content_status(u));
    }
  } while (!scan.done());
}

void read_list_internal(std::string_view text, std::span<const ListItem> items) {
  check_read_items(items);
  ListScanner scan(items);
  scan.feed(text);
  if (!scan.failed()) scan.end_record();
  // There is no next record to go on to here, so one text must fill every item.
  if (scan.failed() || !scan.done()) {
    const bool known = last_text.is(text);
    const std::string where = known ? last_text.name : "internal record";
    const long record = known ? last_text.record : 1;
    const int status = known ? last_text.status : failure_status;
    if (scan.failed()) scan_failed(scan, where, record, status);
    // Text that is empty or only blanks and tabs gets its own message; "1 2" read into three items
    // goes on to the "2 of the 3 values" one.
    if (scan.items_filled() == 0 && text.find_first_not_of(" \t") == std::string_view::npos)
      refuse(status, "%s:%ld: the line is empty (%zu values are to be read)", where.c_str(), record,
             items.size());
    refuse(status, "%s:%ld: the record holds %zu of the %zu values to be read", where.c_str(),
           record, scan.items_filled(), items.size());
  }
}

// The same scan as read_list_internal, with the outcome returned instead of ending the run. It
// scans into the items themselves, so some may have changed even when the result is false.
bool holds_values(std::string_view text, std::span<const ListItem> items) {
  check_read_items(items);
  ListScanner scan(items);
  scan.feed(text);
  if (!scan.failed()) scan.end_record();
  return !scan.failed() && scan.done();
}

void write_list(int unit, std::span<const ListItem> items) {
  Unit& u = writing_unit(unit);
  static std::string record;
  record.clear();
  char num[max_number_text];
  bool first = true;
  for (const ListItem& item : items) {
    switch (item.kind()) {
      case ListItem::Kind::text:
        // Numbers bring their own leading blank, but text gets one only at the start of the
        // record: "x =", 5 and "m" give " x = 5m".
        if (first) record.push_back(' ');
        record.append(item.text());
        break;
      case ListItem::Kind::integer:
        record.push_back(' ');
        record.append(num, integer_text(num, item.int_value()));
        break;
      case ListItem::Kind::single_precision:
        record.push_back(' ');
        record.append(num, real_text(num, item.single_value()));
        break;
      case ListItem::Kind::double_precision:
        record.push_back(' ');
        record.append(num, real_text(num, item.double_value()));
        break;
    }
    first = false;
  }
  put_record(u, record);
}

void write_formatted(int unit, std::string_view format, std::span<const ListItem> items) {
  Unit& u = writing_unit(unit);
  static std::string record;
  record.clear();
  // The record is built in full before anything reaches the unit, so a bad format writes no
  // partial record.
  const FormatResult r = format_record(format, items, record);
  if (r.error != FormatError::none)
    internal_error("format %s cannot be used (at offset %zu)", quoted(format), r.pos);
  put_record(u, record);
}

void stop_run(int status) {
  // Must come before end_run, so that outputs are complete and named. If one cannot be finished,
  // the run ends through fail instead of with `status`.
  finish_all_units();
  end_run(status);
}

RunEnded::RunEnded(int end_status) noexcept : status(end_status) {
  constexpr std::string_view text = "the run ended with status ";
  text.copy(what_, text.size());
  // One byte is held back for the terminator, which to_chars does not write.
  char* const end = std::to_chars(what_ + text.size(), what_ + sizeof what_ - 1, status).ptr;
  *end = '\0';
}

void throw_run_ended(int status) { throw RunEnded(status); }

// SIGPIPE is ignored once the signal handlers are installed, so a lost reader shows up as a failed
// write; after this call that ends the run silently instead of with a message.
void end_quietly_on_broken_pipe() noexcept { on_standard_output_gone(standard_output_gone); }

void warn(const char* format, ...) {
  // Pending output goes first, so that the warning does not overtake records written before it.
  flush_standard_output();
  va_list args;
  va_start(args, format);
  write_message(format, args);
  va_end(args);
}

void internal_error(const char* format, ...) {
  char what[4096];
  va_list args;
  va_start(args, format);
  // A longer message is cut to 4095 characters.
  std::vsnprintf(what, sizeof what, format, args);
  va_end(args);
  fail("internal error: %s", what);
}

void refuse(int status, const char* format, ...) {
  va_list args;
  va_start(args, format);
  fail_with(status, format, args);
}

}  // namespace recio
