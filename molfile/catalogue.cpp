#include "molfile/catalogue.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "molfile/data_file_values.hpp"
#include "molfile/letter_code.hpp"
#include "molfile/numbers.hpp"

namespace molfile {

namespace {

// A field of the card: its name, its first column (0-based) and width.
struct Field {
  const char* name;
  std::size_t first;
  std::size_t width;
};

constexpr Field freq_field{"FREQ", 0, 13};
constexpr Field err_field{"ERR", 13, 8};
constexpr Field lgint_field{"LGINT", 21, 8};
constexpr Field dr_field{"DR", 29, 2};
constexpr Field elo_field{"ELO", 31, 10};
constexpr Field gup_field{"GUP", 41, 3};
constexpr Field tag_field{"TAG", 44, 7};
constexpr Field qnfmt_field{"QNFMT", 51, 4};
constexpr std::size_t upper_qn_first = 55;
constexpr std::size_t lower_qn_first = 67;
constexpr std::size_t qn_width = 2;
constexpr int qn_fields = 6;

// The text in columns [first, first + width) of `line`, cut where the line
// ends.
std::string_view columns(std::string_view line, std::size_t first, std::size_t width) noexcept {
  if (first >= line.size()) return {};
  return line.substr(first, width);
}

std::string_view trimmed(std::string_view s) noexcept {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool is_blank_line(std::string_view line) noexcept {
  for (const char c : line)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') return false;
  return true;
}

// The number of lines of `text`: its line ends, and one more.
std::size_t line_count(std::string_view text) noexcept {
  std::size_t n = 1;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (nl == nullptr) break;
    ++n;
    p = static_cast<const char*>(nl) + 1;
  }
  return n;
}

std::string column_range(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first + 1) + "-" + std::to_string(first + width);
}

// Reads the fields of one card.  On a fault, `what` says which field and
// why, in one sentence.
class CardReader {
 public:
  CardReader(std::string_view line, std::string& what) noexcept : line_(line), what_(what) {}

  // The fields a catalogue file is told by: FREQ, ERR, LGINT, ELO, GUP and
  // TAG, each written and read.
  bool identifying_fields() {
    double v = 0;
    int i = 0;
    return real(freq_field, v, false) && real(err_field, v, false) &&
           real(lgint_field, v, false) && real(elo_field, v, false) &&
           integer(gup_field, i, false, true) && integer(tag_field, i, false, false);
  }

  bool card(CatalogueCard& c) {
    double freq = 0, err = 0;
    if (!real(freq_field, freq, false) || !real(err_field, err, true)) return false;
    c.freq_in_wavenumbers = err < 0;
    if (c.freq_in_wavenumbers) {
      freq *= phys::si::mhz_per_wavenumber;
      err *= -phys::si::mhz_per_wavenumber;
    }
    if (!(freq > 0)) return fail_value(freq_field, "is not above 0");
    if (!std::isfinite(freq)) return fail_value(freq_field, "in cm^-1 is too large for MHz");
    c.freq_mhz = freq;
    c.err_mhz = err;
    if (!real(lgint_field, c.lgint, false) || !integer(dr_field, c.dr, true, false) ||
        !real(elo_field, c.elo_cm, false) || !integer(gup_field, c.gup, false, true))
      return false;
    if (c.gup < 1) return fail_value(gup_field, "is not above 0");
    if (!integer(tag_field, c.tag, false, false) || !integer(qnfmt_field, c.qnfmt, false, false))
      return false;
    const int used = c.qnfmt % 10;
    if (c.qnfmt < 0 || used < 1 || used > qn_fields)
      return fail_value(qnfmt_field, "does not end in a count of 1 to 6 quantum numbers per state");
    return label(used, c.label);
  }

 private:
  bool fail(std::string what) {
    what_ = std::move(what);
    return false;
  }

  std::string raw(const Field& f) const {
    return quoted(columns(line_, f.first, f.width));
  }

  bool fail_value(const Field& f, const char* why) {
    return fail(std::string(f.name) + " " + raw(f) + " (" + column_range(f.first, f.width) +
                ") " + why);
  }

  bool fail_read(const char* name, std::string_view text, std::size_t first, std::size_t width,
                 NumberError e, const char* kind) {
    const std::string where = " (" + column_range(first, width) + ")";
    if (trimmed(text).empty()) return fail(std::string(name) + where + " is blank");
    if (e == NumberError::out_of_range)
      return fail(std::string(name) + " " + quoted(text) + where + " is out of range");
    return fail("cannot read " + std::string(name) + " " + quoted(text) + where + " as " + kind);
  }

  // A real number field; a blank one is 0 where `blank_zero`.
  bool real(const Field& f, double& out, bool blank_zero) {
    const std::string_view text = columns(line_, f.first, f.width);
    const std::string_view t = trimmed(text);
    if (t.empty() && blank_zero) {
      out = 0;
      return true;
    }
    const NumberError e = parse_real(t, out);
    return e == NumberError::none || fail_read(f.name, text, f.first, f.width, e, "a number");
  }

  // An integer field, with letter codes where `letters`; a blank one is 0
  // where `blank_zero`.
  bool integer(const Field& f, int& out, bool blank_zero, bool letters) {
    return integer_at(f.name, f.first, f.width, out, blank_zero, letters);
  }

  bool integer_at(const char* name, std::size_t first, std::size_t width, int& out,
                  bool blank_zero, bool letters) {
    const std::string_view text = columns(line_, first, width);
    const std::string_view t = trimmed(text);
    if (t.empty() && blank_zero) {
      out = 0;
      return true;
    }
    const NumberError e = letters ? parse_letter_coded(t, out) : parse_int(t, out);
    return e == NumberError::none || fail_read(name, text, first, width, e, "a whole number");
  }

  // The label: the `used` quantum numbers of the upper state joined by
  // ",", then " - ", then those of the lower state.  A blank field is 0.
  bool label(int used, std::string& out) {
    // Six values of at most 11 characters per state, the separators.
    char buf[2 * qn_fields * 12 + 8];
    char* p = buf;
    char* const end = buf + sizeof buf;
    for (int state = 0; state < 2; ++state) {
      if (state == 1) p = std::copy_n(" - ", 3, p);
      const std::size_t first = state == 0 ? upper_qn_first : lower_qn_first;
      for (int k = 0; k < used; ++k) {
        if (k > 0) *p++ = ',';
        const char* name = state == 0 ? "QN' (upper state)" : "QN\" (lower state)";
        int v = 0;
        if (!integer_at(name, first + static_cast<std::size_t>(k) * qn_width, qn_width, v, true,
                        true))
          return false;
        p = std::to_chars(p, end, v).ptr;
      }
    }
    out.assign(buf, p);
    return true;
  }

  std::string_view line_;
  std::string& what_;
};

}  // namespace

bool looks_like_catalogue(std::string_view text) {
  RecordCursor lines(text);
  std::string_view line;
  while (lines.next(line)) {
    if (is_blank_line(line)) continue;
    std::string what;
    return CardReader(line, what).identifying_fields();
  }
  return false;
}

bool read_catalogue(std::string_view text, Catalogue& out, ReadError& err) {
  out = Catalogue{};
  // One card per line: the lines counted once, the cards held without
  // spare room.
  out.cards.reserve(line_count(text));
  const auto refuse = [&](int line, std::string what) {
    out = Catalogue{};
    err.line = line;
    err.what = std::move(what);
    return false;
  };
  RecordCursor lines(text);
  std::string_view line;
  std::string what;
  int first_line = 0;
  while (lines.next(line)) {
    if (is_blank_line(line)) continue;
    CatalogueCard& card = out.cards.emplace_back();
    card.line = lines.number();
    if (!CardReader(line, what).card(card)) return refuse(lines.number(), std::move(what));
    const int species = std::abs(card.tag);
    if (first_line == 0) {
      first_line = card.line;
      out.tag = species;
    } else if (species != out.tag) {
      return refuse(card.line, "TAG " + std::to_string(card.tag) + " is another species than " +
                                   std::to_string(out.tag) + " of line " +
                                   std::to_string(first_line) +
                                   "; a catalogue file holds the lines of one species");
    }
  }
  if (out.cards.empty()) return refuse(0, "the file holds no catalogue card");
  // Blank lines took room for no card: given back when they were many.
  if (out.cards.capacity() - out.cards.size() > out.cards.size() / 8) out.cards.shrink_to_fit();
  return true;
}

}  // namespace molfile
