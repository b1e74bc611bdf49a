#include "molfile/catalogue.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include "molfile/data_file_values.hpp"
#include "molfile/frequency_digits.hpp"
#include "molfile/large_pages.hpp"
#include "molfile/letter_code.hpp"
#include "molfile/numbers.hpp"
#include "molfile/query_output.hpp"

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

bool is_comment_line(std::string_view line) noexcept {
  const auto first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

// The lines of a text, one at a time, as RecordCursor gives them (a CR
// before the line end left out), here where the cards' loop can have it
// inline.
class CardLines {
 public:
  explicit CardLines(std::string_view text) noexcept
      : p_(text.data()), end_(text.data() + text.size()) {}

  [[gnu::always_inline]] bool next(std::string_view& line) noexcept {
    if (p_ == end_) return false;
    const auto* nl = static_cast<const char*>(std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_)));
    const char* const stop = nl == nullptr ? end_ : nl;
    std::size_t n = static_cast<std::size_t>(stop - p_);
    if (n != 0 && p_[n - 1] == '\r') --n;
    line = std::string_view(p_, n);
    p_ = nl == nullptr ? end_ : nl + 1;
    ++number_;
    return true;
  }

  // The 1-based number of the line last returned (0 before the first).
  int number() const noexcept { return number_; }

 private:
  const char* p_;
  const char* end_;
  int number_ = 0;
};

std::string column_range(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first + 1) + "-" + std::to_string(first + width);
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr double exact_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common form of a real field: blanks, an optional minus, digits with
// an optional point, blanks; at most 19 digits (leading zeros aside), so
// that the value M / 10^k is one correctly rounded division, as recio's
// parse_real forms it.  False, for parse_real to take over, otherwise.
// `decimals` is the number of digits after the point.
bool quick_field_real(std::string_view f, double& out, int& decimals) noexcept {
  const char* p = f.data();
  const char* const end = p + f.size();
  while (p != end && *p == ' ') ++p;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t m = 0;
  int taken = 0;
  int frac = 0;
  bool any_digit = false;
  for (; p != end && is_digit(*p); ++p) {
    any_digit = true;
    if (m == 0 && *p == '0') continue;
    if (++taken > 19) return false;
    m = m * 10 + static_cast<unsigned>(*p - '0');
  }
  if (p != end && *p == '.') {
    for (++p; p != end && is_digit(*p); ++p) {
      any_digit = true;
      ++frac;
      if (m == 0 && *p == '0') continue;
      if (++taken > 19) return false;
      m = m * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  if (!any_digit) return false;
  while (p != end && *p == ' ') ++p;
  if (p != end) return false;
  if (m > (std::uint64_t{1} << 53) || frac > 22) return false;
  const double magnitude = m == 0 ? 0.0 : static_cast<double>(m) / exact_pow10[frac];
  out = negative ? -magnitude : magnitude;
  decimals = frac;
  return true;
}

// The common form of an integer field: blanks, an optional minus, at most
// 9 digits, blanks.
bool quick_field_int(std::string_view f, int& out) noexcept {
  const char* p = f.data();
  const char* const end = p + f.size();
  while (p != end && *p == ' ') ++p;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  int v = 0;
  int n = 0;
  for (; p != end && is_digit(*p); ++p) {
    if (++n > 9) return false;
    v = v * 10 + (*p - '0');
  }
  if (n == 0) return false;
  while (p != end && *p == ' ') ++p;
  if (p != end) return false;
  out = negative ? -v : v;
  return true;
}

// Eight characters at a time (the first in the lowest byte): which are
// not digits (0x80 in their byte), and the value of eight digits.
constexpr std::uint64_t byte_ones = 0x0101010101010101u;

std::uint64_t load8(const char* p) noexcept {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint32_t load4(const char* p) noexcept {
  std::uint32_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint64_t non_digits(std::uint64_t x) noexcept {
  const std::uint64_t t = x ^ (byte_ones * '0');
  return (((t & (byte_ones * 0x7f)) + byte_ones * 0x76) | t) & (byte_ones * 0x80);
}

std::uint64_t eight_digits(std::uint64_t x) noexcept {
  x -= byte_ones * '0';
  x = (x * 10) + (x >> 8);
  return (((x & 0x000000FF000000FFu) * 0x000F424000000064u) +
          (((x >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u)) >>
         32;
}

// The integer written right-aligned in the last Width (1 to 8) of the
// eight characters `x`: blanks, an optional minus, digits that reach the
// last character (at least MinDigits).  False for any other form.
template <int Width, int MinDigits>
[[gnu::always_inline]] inline bool right_aligned_word(std::uint64_t x, std::uint64_t& value,
                                                      bool& negative) noexcept {
  static_assert(Width >= 1 && Width <= 8);
  // The columns before the field read as blanks.
  constexpr int outside = 8 - Width;
  if constexpr (outside > 0) {
    const std::uint64_t low = ~std::uint64_t{0} >> (64 - 8 * outside);
    x = (x & ~low) | (byte_ones * ' ' & low);
  }
  const std::uint64_t nd = non_digits(x);
  const int digits = nd == 0 ? 8 : __builtin_clzll(nd) / 8;
  if (digits < MinDigits) return false;
  if (digits == 8) {
    value = eight_digits(x);
    negative = false;
    return true;
  }
  const std::uint64_t before = ~std::uint64_t{0} >> (8 * digits);  // the bytes before the digits
  const std::uint64_t blanks = byte_ones * ' ' & before;
  const std::uint64_t head = x & before;
  if (head == blanks)
    negative = false;
  else if (head == (blanks ^ (std::uint64_t{' ' ^ '-'} << (8 * (7 - digits)))))
    negative = true;
  else
    return false;
  // Blanks and the minus become leading zeros.
  value = eight_digits((x & ~before) | (byte_ones * '0' & before));
  return true;
}

// The same in the Width columns that end at `end`, at least 8 characters
// into the line.
template <int Width, int MinDigits>
bool right_aligned(const char* end, std::uint64_t& value, bool& negative) noexcept {
  return right_aligned_word<Width, MinDigits>(load8(end - 8), value, negative);
}

// What the first of a quantum number's two columns stands for in a
// label, written before its second column (a digit): nothing for a blank,
// itself for 1 to 9 and for a minus (not before 0), 10 to 35 for A to Z
// and -1 to -26 for a to z (molfile/letter_code.hpp).  Packed in a word,
// the first character in the lowest byte, the count of characters in the
// highest; its top bit set for any other character ("0", "+"): a number
// that starts so is left to CardReader.
constexpr std::uint32_t not_a_head = std::uint32_t{0x80} << 24;

constexpr std::uint32_t number_head(char c) noexcept {
  const auto packed = [](std::uint32_t size, char c0 = 0, char c1 = 0, char c2 = 0) {
    return size << 24 | std::uint32_t{static_cast<unsigned char>(c0)} |
           std::uint32_t{static_cast<unsigned char>(c1)} << 8 |
           std::uint32_t{static_cast<unsigned char>(c2)} << 16;
  };
  const auto digit = [](int d) { return static_cast<char>('0' + d); };
  if (c == ' ') return packed(0);
  if ((c >= '1' && c <= '9') || c == '-') return packed(1, c);
  if (c >= 'A' && c <= 'Z') {
    const int v = 10 + (c - 'A');
    return packed(2, digit(v / 10), digit(v % 10));
  }
  if (c >= 'a' && c <= 'z') {
    const int v = 1 + (c - 'a');
    return v < 10 ? packed(2, '-', digit(v)) : packed(3, '-', digit(v / 10), digit(v % 10));
  }
  return not_a_head;
}

constexpr auto number_heads = [] {
  std::array<std::uint32_t, 256> heads{};
  for (int c = 0; c < 256; ++c)
    heads[static_cast<std::size_t>(c)] = number_head(static_cast<char>(c));
  return heads;
}();

// The common card, read in one pass over its columns with no string
// made: a line that holds every column up to its last quantum number,
// each real field as quick_field_real takes it, each integer field as
// quick_field_int does (DR may be blank, GUP and the quantum numbers may
// hold a letter), every quantum number QNFMT asks for written, and values
// in range.  Anything else (a blank or unusual field, a value refused)
// returns false, and the card is read again by CardReader, which finds
// the same values or says what is wrong: where this succeeds, CardReader
// gives the same card.
class CommonCard {
 public:
  explicit CommonCard(std::string_view line) noexcept : line_(line.data()), size_(line.size()) {}

  // The columns of DR and QNFMT, and of TAG, of the last cards read here,
  // and their values: TAG's of the last two cards with different ones (a
  // catalogue's laboratory lines come between the others, with the tag
  // negative).
  struct LastColumns {
    std::uint64_t dr_qnfmt_cols = 0;
    int dr = 0, qnfmt = 0, used = 0;  // used: QNFMT's last digit
    bool dr_qnfmt_held = false;
    std::uint64_t tag_cols[2] = {};
    int tag[2] = {};
    bool tag_held[2] = {};
  };

  bool read(CatalogueCard& c, LastColumns& last) const noexcept {
    if (size_ < width_needed(1)) return false;
    double freq = 0, err = 0;
    int decimals = 0, ignored = 0;
    if (!real<freq_field.first, freq_field.width>(freq, decimals) ||
        !real<err_field.first, err_field.width>(err, ignored))
      return false;
    c.freq_in_wavenumbers = std::signbit(err);
    if (c.freq_in_wavenumbers) {
      freq *= phys::si::mhz_per_wavenumber;
      err *= -phys::si::mhz_per_wavenumber;
    }
    if (!(freq > 0) || !std::isfinite(freq)) return false;
    c.freq_mhz = freq;
    c.err_mhz = err;
    c.freq_decimals = decimals;
    if (!real<lgint_field.first, lgint_field.width>(c.lgint, ignored) ||
        !real<elo_field.first, elo_field.width>(c.elo_cm, ignored) || c.elo_cm < 0)
      return false;
    if (!small_count<gup_field.first>(c.gup) && !integer<gup_field.first, gup_field.width>(c.gup) &&
        !letter_coded<gup_field.first, gup_field.width>(c.gup))
      return false;
    if (c.gup < 1) return false;
    // DR, TAG and QNFMT, mostly the same from card to card: taken from
    // the last cards read where their columns are the same.
    std::uint32_t qnfmt_cols = 0;
    std::uint16_t dr_cols = 0;
    std::memcpy(&qnfmt_cols, line_ + qnfmt_field.first, sizeof qnfmt_cols);
    std::memcpy(&dr_cols, line_ + dr_field.first, sizeof dr_cols);
    const std::uint64_t dr_qnfmt_cols = (std::uint64_t{dr_cols} << 32) | qnfmt_cols;
    if (!last.dr_qnfmt_held || dr_qnfmt_cols != last.dr_qnfmt_cols) {
      if (!integer<dr_field.first, dr_field.width>(c.dr)) {
        if (!blank<dr_field.first, dr_field.width>()) return false;
        c.dr = 0;
      }
      if (!integer<qnfmt_field.first, qnfmt_field.width>(c.qnfmt)) return false;
      const int used = c.qnfmt % 10;
      if (c.qnfmt < 0 || used < 1 || used > qn_fields) return false;
      last.dr_qnfmt_cols = dr_qnfmt_cols;
      last.dr = c.dr;
      last.qnfmt = c.qnfmt;
      last.used = used;
      last.dr_qnfmt_held = true;
    }
    c.dr = last.dr;
    c.qnfmt = last.qnfmt;
    const int used = last.used;
    std::uint64_t tag_cols = 0;  // the seven columns of TAG
    std::memcpy(&tag_cols, line_ + tag_field.first, sizeof tag_cols);
    tag_cols &= ~std::uint64_t{0} >> 8;
    if (last.tag_held[0] && tag_cols == last.tag_cols[0]) {
      c.tag = last.tag[0];
    } else if (last.tag_held[1] && tag_cols == last.tag_cols[1]) {
      c.tag = last.tag[1];
      std::swap(last.tag_cols[0], last.tag_cols[1]);
      std::swap(last.tag[0], last.tag[1]);
    } else {
      if (!integer<tag_field.first, tag_field.width>(c.tag)) return false;
      last.tag_cols[1] = last.tag_cols[0];
      last.tag[1] = last.tag[0];
      last.tag_held[1] = last.tag_held[0];
      last.tag_cols[0] = tag_cols;
      last.tag[0] = c.tag;
      last.tag_held[0] = true;
    }
    if (size_ < width_needed(used)) return false;
    return label(used, c.label);
  }

 private:
  // The columns a card holds up to its last quantum number, with `used`
  // quantum numbers a state.
  static std::size_t width_needed(int used) noexcept {
    return lower_qn_first + static_cast<std::size_t>(used) * qn_width;
  }

  // Blanks, an optional minus, digits with an optional point, blanks, at
  // least one digit.  At most 13 digits, so that the value is exact as an
  // integer and M / 10^k, one correctly rounded division, is the value of
  // the numeral, as quick_field_real forms it.
  template <std::size_t First, std::size_t Width>
  bool real(double& out, int& decimals) const noexcept {
    static_assert(Width <= 15 && Width >= 5);
    // The usual form, four decimals: "   1002.2660", " -0.0004".
    if (line_[First + Width - 5] == '.') {
      // The four columns before the point and the four decimals, the
      // point left out, are one word of eight characters.  Where the
      // columns before them are blank, the word reads as the integer M;
      // where they hold the leading digits, the word is all digits.
      static_assert(First + Width >= 9);
      constexpr std::size_t whole_cols = Width - 5;
      const char* const point = line_ + First + whole_cols;
      std::uint32_t low_whole = 0, frac = 0;
      std::memcpy(&low_whole, point - 4, sizeof low_whole);
      std::memcpy(&frac, point + 1, sizeof frac);
      const std::uint64_t low = std::uint64_t{low_whole} | (std::uint64_t{frac} << 32);
      std::uint64_t m = 0;
      bool minus = false;
      bool taken = false;
      if constexpr (whole_cols <= 4) {
        taken = right_aligned_word<static_cast<int>(whole_cols) + 4, 4>(low, m, minus);
      } else if (blank<First, whole_cols - 4>()) {
        taken = right_aligned_word<8, 4>(low, m, minus);
      } else if (non_digits(low) == 0) {
        // The leading digits, right-aligned in the columns before.
        constexpr std::size_t lead_cols = whole_cols - 4;
        static_assert(lead_cols <= 8);
        std::uint64_t lead = 0;
        std::memcpy(reinterpret_cast<char*>(&lead) + (8 - lead_cols), line_ + First, lead_cols);
        std::uint64_t high = 0;
        taken = right_aligned_word<static_cast<int>(lead_cols), 1>(lead, high, minus);
        m = high * 100000000 + eight_digits(low);
      }
      if (taken) {
        // M has at most 12 digits: exact as a double, and as a signed one.
        const double magnitude = static_cast<double>(static_cast<std::int64_t>(m)) / 1e4;
        out = minus ? -magnitude : magnitude;
        decimals = 4;
        return true;
      }
    }
    const char* p = line_ + First;
    const char* const end = p + Width;
    while (p != end && *p == ' ') ++p;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t m = 0;
    const char* const digits = p;
    for (; p != end && is_digit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
    int frac = 0;
    if (p != end && *p == '.') {
      const char* const point = ++p;
      for (; p != end && is_digit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
      frac = static_cast<int>(p - point);
      if (p - digits == 1) return false;  // a point and no digit
    } else if (p == digits) {
      return false;
    }
    while (p != end && *p == ' ') ++p;
    if (p != end) return false;
    const double magnitude = m == 0 ? 0.0 : static_cast<double>(m) / exact_pow10[frac];
    out = negative ? -magnitude : magnitude;
    decimals = frac;
    return true;
  }

  // Three columns holding "  7", " 45" or "123".
  template <std::size_t First>
  bool small_count(int& out) const noexcept {
    const char a = line_[First], b = line_[First + 1], d = line_[First + 2];
    if (!is_digit(d)) return false;
    if (is_digit(b)) {
      if (is_digit(a)) {
        out = (a - '0') * 100 + (b - '0') * 10 + (d - '0');
        return true;
      }
      if (a != ' ') return false;
      out = (b - '0') * 10 + (d - '0');
      return true;
    }
    if (a != ' ' || b != ' ') return false;
    out = d - '0';
    return true;
  }

  // Blanks, an optional minus, digits (at least one), blanks.
  template <std::size_t First, std::size_t Width>
  bool integer(int& out) const noexcept {
    static_assert(Width <= 8 && First + Width >= 8);
    std::uint64_t value = 0;
    bool minus = false;
    if (right_aligned<static_cast<int>(Width), 1>(line_ + First + Width, value, minus)) {
      out = minus ? -static_cast<int>(value) : static_cast<int>(value);
      return true;
    }
    const char* p = line_ + First;
    const char* const end = p + Width;
    while (p != end && *p == ' ') ++p;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    int v = 0;
    for (; p != end && is_digit(*p); ++p) v = v * 10 + (*p - '0');
    if (p == digits) return false;
    while (p != end && *p == ' ') ++p;
    if (p != end) return false;
    out = negative ? -v : v;
    return true;
  }

  // Blanks, a letter, digits (at least one), blanks: the letter stands for
  // the leading digits (molfile/letter_code.hpp).
  template <std::size_t First, std::size_t Width>
  bool letter_coded(int& out) const noexcept {
    static_assert(Width <= 9);
    const char* p = line_ + First;
    const char* const end = p + Width;
    while (p != end && *p == ' ') ++p;
    if (p == end) return false;
    const char c = *p++;
    int lead = 0;
    if (c >= 'A' && c <= 'Z')
      lead = 10 + (c - 'A');
    else if (c >= 'a' && c <= 'z')
      lead = -1 - (c - 'a');
    else
      return false;
    const char* const digits = p;
    int scale = 1, rest = 0;
    for (; p != end && is_digit(*p); ++p) {
      scale *= 10;
      rest = rest * 10 + (*p - '0');
    }
    if (p == digits) return false;
    while (p != end && *p == ' ') ++p;
    if (p != end) return false;
    out = lead > 0 ? lead * scale + rest : lead * scale - rest;
    return true;
  }

  template <std::size_t First, std::size_t Width>
  bool blank() const noexcept {
    if constexpr (Width == 4) {
      return load4(line_ + First) == byte_ones * ' ' >> 32;
    } else {
      for (std::size_t i = First; i < First + Width; ++i)
        if (line_[i] != ' ') return false;
      return true;
    }
  }

  // The Used numbers of a state from `f`, written at `p`, each as its head
  // (number_heads: four bytes stored, as many kept as it counts), its
  // second column and a comma.  Returns the end, or null for a number in
  // another form.
  template <int Used>
  static char* state_text(const char* f, char* p) noexcept {
    for (int k = 0; k < Used; ++k, f += qn_width) {
      const char a = f[0], b = f[1];
      const std::uint32_t head = number_heads[static_cast<unsigned char>(a)];
      if ((head & not_a_head) != 0 || !is_digit(b) || (a == '-' && b == '0')) return nullptr;
      std::memcpy(p, &head, sizeof head);
      p += head >> 24;
      p[0] = b;
      p[1] = ',';
      p += 2;
    }
    return p;
  }

  // The label as CardReader::label writes it: " 5", "12" and "-5" as they
  // stand, "A0" (100) and "a3" (-13) as their values; the last comma of a
  // state becomes " - ", or goes.
  bool label(int used, CardLabel& out) const noexcept {
    char buf[CardLabel::capacity + 4];
    char* p = buf;
    for (int state = 0; state < 2; ++state) {
      const char* f = line_ + (state == 0 ? upper_qn_first : lower_qn_first);
      switch (used) {
        case 1: p = state_text<1>(f, p); break;
        case 2: p = state_text<2>(f, p); break;
        case 3: p = state_text<3>(f, p); break;
        case 4: p = state_text<4>(f, p); break;
        case 5: p = state_text<5>(f, p); break;
        case 6: p = state_text<6>(f, p); break;
        default: return false;
      }
      if (p == nullptr) return false;
      if (state == 0) {
        p[-1] = ' ';
        p[0] = '-';
        p[1] = ' ';
        p += 2;
      }
    }
    out.assign(buf, static_cast<std::size_t>(p - 1 - buf));
    return true;
  }

  const char* line_;
  std::size_t size_;
};

// Reads the fields of one card.  On a fault, `what` says which field and
// why, in one sentence.
class CardReader {
 public:
  CardReader(std::string_view line, std::string& what) noexcept : line_(line), what_(what) {}

  // The fields a catalogue file is told by: FREQ, ERR, LGINT, ELO, GUP and
  // TAG, each written and read.
  bool identifying_fields() { return identifying_fields_read() == 6; }

  // How many of those read; the TAG's reading counts as all or nothing:
  // 0 where it does not read.
  int identifying_fields_read() {
    double v = 0;
    int i = 0;
    if (!integer(tag_field, i, false, false)) return 0;
    return 1 + real(freq_field, v, false) + real(err_field, v, false) +
           real(lgint_field, v, false) + real(elo_field, v, false) +
           integer(gup_field, i, false, true);
  }

  // `blank_qn`: set when a quantum number QNFMT asks for is blank (it is
  // left blank in the label).
  bool card(CatalogueCard& c, bool& blank_qn) {
    double freq = 0, err = 0;
    int decimals = 0;
    if (!quick_field_real(columns(line_, freq_field.first, freq_field.width), freq, decimals)) {
      if (!real(freq_field, freq, false)) return false;
      decimals = written_decimals(trimmed(columns(line_, freq_field.first, freq_field.width)));
    }
    if (!real(err_field, err, true)) return false;
    // The sign is the flag, on an uncertainty of 0 too ("-0.0000").
    c.freq_in_wavenumbers = std::signbit(err);
    if (c.freq_in_wavenumbers) {
      freq *= phys::si::mhz_per_wavenumber;
      err *= -phys::si::mhz_per_wavenumber;
    }
    if (!(freq > 0)) return fail_value(freq_field, "is not above 0");
    if (!std::isfinite(freq)) return fail_value(freq_field, "in cm^-1 is too large for MHz");
    c.freq_mhz = freq;
    c.err_mhz = err;
    c.freq_decimals = decimals;
    if (!real(lgint_field, c.lgint, false) || !integer(dr_field, c.dr, true, false) ||
        !real(elo_field, c.elo_cm, false))
      return false;
    if (c.elo_cm < 0)
      return fail_value(elo_field, "is out of range: a lower-state energy below 0");
    if (!integer(gup_field, c.gup, false, true)) return false;
    if (c.gup < 1) return fail_value(gup_field, "is not above 0");
    if (!integer(tag_field, c.tag, false, false) || !integer(qnfmt_field, c.qnfmt, false, false))
      return false;
    const int used = c.qnfmt % 10;
    if (c.qnfmt < 0 || used < 1 || used > qn_fields)
      return fail_value(qnfmt_field, "does not end in a count of 1 to 6 quantum numbers per state");
    return label(used, c.label, blank_qn);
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
    int decimals = 0;
    if (quick_field_real(text, out, decimals)) return true;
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
    if (quick_field_int(text, out)) return true;
    const std::string_view t = trimmed(text);
    if (t.empty() && blank_zero) {
      out = 0;
      return true;
    }
    const NumberError e = letters ? parse_letter_coded(t, out) : parse_int(t, out);
    return e == NumberError::none || fail_read(name, text, first, width, e, "a whole number");
  }

  // Whether every one of the `used` quantum numbers of both states is
  // written, the lower state's from column `lower_first` (0-based).
  bool all_written(int used, std::size_t lower_first) const {
    for (int k = 0; k < used; ++k) {
      const auto at = static_cast<std::size_t>(k) * qn_width;
      if (trimmed(columns(line_, upper_qn_first + at, qn_width)).empty() ||
          trimmed(columns(line_, lower_first + at, qn_width)).empty())
        return false;
    }
    return true;
  }

  // The label: the `used` quantum numbers of the upper state joined by
  // ",", then " - ", then those of the lower state.  A blank field stays
  // blank (`blank_qn` set).  A card wider than 80 columns whose standard
  // layout leaves a field blank is read in the layout its width shows:
  // each state in (width - 55) / 2 columns (95 columns: 20 each, the lower
  // state from column 76), when that layout has every field written.
  bool label(int used, CardLabel& out, bool& blank_qn) {
    std::size_t lower_first = lower_qn_first;
    if (!all_written(used, lower_first) && line_.size() > 80 && (line_.size() - 55) % 2 == 0) {
      const std::size_t wide_first = upper_qn_first + (line_.size() - 55) / 2;
      if (all_written(used, wide_first)) lower_first = wide_first;
    }
    // Six values of at most 4 characters per state ("-269"), the
    // separators (CardLabel).
    char buf[CardLabel::capacity];
    char* p = buf;
    char* const end = buf + sizeof buf;
    for (int state = 0; state < 2; ++state) {
      if (state == 1) p = std::copy_n(" - ", 3, p);
      const std::size_t first = state == 0 ? upper_qn_first : lower_first;
      for (int k = 0; k < used; ++k) {
        if (k > 0) *p++ = ',';
        const std::size_t at = first + static_cast<std::size_t>(k) * qn_width;
        const std::string_view f = columns(line_, at, qn_width);
        // The common forms, " 5", "12", "-5", written as they stand.
        if (f.size() == 2 && is_digit(f[1]) &&
            (f[0] == ' ' || (is_digit(f[0]) && f[0] != '0') || (f[0] == '-' && f[1] != '0'))) {
          if (f[0] != ' ') *p++ = f[0];
          *p++ = f[1];
          continue;
        }
        if (trimmed(f).empty()) {
          blank_qn = true;
          continue;
        }
        const char* name = state == 0 ? "QN' (upper state)" : "QN\" (lower state)";
        int v = 0;
        if (!integer_at(name, at, qn_width, v, false, true)) return false;
        p = std::to_chars(p, end, v).ptr;
      }
    }
    out.assign(buf, static_cast<std::size_t>(p - buf));
    return true;
  }

  std::string_view line_;
  std::string& what_;
};

// The first line that holds something: neither blank nor a '#' comment.
bool first_content_line(CardLines& lines, std::string_view& line) {
  while (lines.next(line))
    if (!is_blank_line(line) && !is_comment_line(line)) return true;
  return false;
}

// Whether `text`, from the line after an HTML line, holds a CDMS search
// form's rows: the line after the one that opens preformatted text.  Its
// line number in `row_line`.
bool search_form_page(CardLines lines, std::string_view line, int& row_line) {
  do {
    if (opens_preformatted(line)) {
      // The first row, on the line of "<pre>" or the next.
      const std::size_t close = line.find('>', line.find('<'));
      const std::string_view rest = close == std::string_view::npos ? std::string_view{}
                                                                    : line.substr(close + 1);
      if (!is_blank_line(rest)) {
        row_line = lines.number();
        return is_search_form_row(rest);
      }
      std::string_view row;
      if (!lines.next(row)) return false;
      row_line = lines.number();
      return is_search_form_row(row);
    }
  } while (lines.next(line));
  return false;
}

// Cards by frequency, at most `most` of them: open addressing, at most
// half full, card index + 1, 0 for none.  Frequencies are above 0 and
// finite, so equal ones have equal bits.
class CardsByFrequency {
 public:
  CardsByFrequency(const std::vector<CatalogueCard>& cards, std::size_t most) : cards_(cards) {
    while ((std::size_t{1} << bits_) < 2 * most) ++bits_;
    mask_ = (std::size_t{1} << bits_) - 1;
    table_.assign(mask_ + 1, 0);
  }

  void insert(std::size_t k) {
    std::size_t slot = slot_of(k);
    while (table_[slot] != 0) slot = (slot + 1) & mask_;
    table_[slot] = static_cast<std::uint32_t>(k + 1);
  }

  // Calls `each` with the cards held (and others that share their slots)
  // that may have the frequency of card k.
  template <typename Each>
  void near(std::size_t k, Each each) const {
    for (std::size_t slot = slot_of(k); table_[slot] != 0; slot = (slot + 1) & mask_)
      each(std::size_t{table_[slot]} - 1);
  }

 private:
  std::size_t slot_of(std::size_t k) const {
    std::uint64_t key = 0;
    std::memcpy(&key, &cards_[k].freq_mhz, sizeof key);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - bits_));
  }

  const std::vector<CatalogueCard>& cards_;
  int bits_ = 1;
  std::size_t mask_ = 0;
  std::vector<std::uint32_t> table_;
};

// Cards that repeat another (the same frequency and quantum numbers):
// the first card, by its line, that repeats an earlier one, and that
// earlier one.  A catalogue's cards are in order of frequency but for a
// few (a card in cm^-1 may fall behind the card before it, its frequency
// rounded in other units).  The cards in order (none before them higher)
// are compared within their runs of one frequency; the others, the
// stragglers, are put in a hash table by frequency, and every card is
// looked up in it.  Cards in no order at all are each looked up in a
// hash table of the cards before them.
bool find_repeat(const std::vector<CatalogueCard>& cards, int& first, int& second) {
  const auto same = [](const CatalogueCard& a, const CatalogueCard& b) {
    return a.freq_mhz == b.freq_mhz && a.label == b.label;
  };
  // The repeat found first by its later card, then by its earlier one.
  std::size_t earlier = 0, later = cards.size();
  const auto found = [&](std::size_t i, std::size_t j) {
    if (i > j) std::swap(i, j);
    if (j < later || (j == later && i < earlier)) {
      earlier = i;
      later = j;
    }
  };
  // Up to an eighth of the cards; more, and the cards are in no order.
  std::vector<std::size_t> stragglers;
  bool no_order = false;
  double top = 0;             // the highest frequency so far; frequencies are above 0
  std::size_t run_start = 0;  // the first card in order of frequency `top`
  for (std::size_t k = 0; k < cards.size(); ++k) {
    const double f = cards[k].freq_mhz;
    if (f < top) {
      if (stragglers.size() < cards.size() / 8)
        stragglers.push_back(k);
      else
        no_order = true;
      continue;
    }
    if (f != top) {
      run_start = k;
      top = f;
      continue;
    }
    // The cards of the run, and stragglers (below it) between them.
    for (std::size_t i = run_start; i < k; ++i)
      if (same(cards[i], cards[k])) {
        found(i, k);
        break;
      }
  }
  if (no_order) {
    CardsByFrequency before(cards, cards.size());
    for (std::size_t k = 0; k < cards.size(); ++k) {
      before.near(k, [&](std::size_t i) {
        if (same(cards[i], cards[k])) found(i, k);
      });
      before.insert(k);
    }
  } else if (!stragglers.empty()) {
    // A quarter full at most: most look-ups find an empty slot at once.
    CardsByFrequency held(cards, 2 * stragglers.size());
    for (const std::size_t t : stragglers) held.insert(t);
    for (std::size_t k = 0; k < cards.size(); ++k)
      held.near(k, [&](std::size_t t) {
        if (t != k && same(cards[t], cards[k])) found(t, k);
      });
  }
  if (later == cards.size()) return false;
  first = cards[earlier].line;
  second = cards[later].line;
  return true;
}

}  // namespace

bool looks_like_catalogue(std::string_view text) {
  CardLines lines(text);
  std::string_view line;
  if (!first_content_line(lines, line)) return false;
  int row_line = 0;
  if (is_markup(line)) return search_form_page(lines, line, row_line);
  std::string what;
  if (is_jpl_query_header(line)) {
    CardLines after = lines;
    std::string_view card;
    if (first_content_line(after, card) && CardReader(card, what).identifying_fields()) return true;
  }
  // A first card with a field that does not read is still a card: its
  // TAG and most of the others read.
  return CardReader(line, what).identifying_fields_read() >= 5 || is_search_form_row(line);
}

bool read_catalogue(std::string_view text, Catalogue& out, ReadError& err,
                    ReadWarnings* warnings) {
  if (warnings != nullptr) warnings->clear();
  out = Catalogue{};
  // Room for a card on every line of 55 columns and its line end, the
  // most a text of this size holds but for short lines: the cards never
  // move, and the room that no card takes is never touched.
  out.cards.reserve(text.size() / (qnfmt_field.first + qnfmt_field.width + 1) + 1);
  in_large_pages(out.cards.data(), out.cards.capacity() * sizeof(CatalogueCard));
  const auto refuse = [&](int line, std::string what) {
    out = Catalogue{};
    err.line = line;
    err.what = std::move(what);
    return false;
  };
  const auto warn = [&](int line, std::string what) {
    if (warnings != nullptr) warnings->push_back({line, std::move(what)});
  };
  CardLines lines(text);
  std::string_view line;
  std::string what;
  int first_line = 0;
  int first_blank_qn = 0;
  std::size_t blank_qn_cards = 0;
  CommonCard::LastColumns last_columns;
  while (lines.next(line)) {
    const int number = lines.number();
    // One card per line.  From the second card on, the common form of a
    // card is read first; what it does not take is looked at in full.
    CatalogueCard& card = out.cards.emplace_back();
    if (first_line == 0 || !CommonCard(line).read(card, last_columns)) {
      if (is_blank_line(line)) {
        out.cards.pop_back();
        continue;
      }
      if (first_line == 0) {
        int row_line = 0;
        if (is_markup(line)) {
          if (search_form_page(lines, line, row_line)) return refuse(row_line, search_form_refusal);
          return refuse(number, "an HTML page, not a catalogue file");
        }
        if (is_comment_line(line))
          return refuse(number, "a catalogue file holds cards only; this line starts with \"#\"");
        if (is_jpl_query_header(line) && !CardReader(line, what).identifying_fields()) {
          warn(number, "the header line of a JPL query output, " + quoted(trimmed(line)) +
                           ", is passed over");
          out.cards.pop_back();
          continue;
        }
      }
      card = CatalogueCard{};
      bool blank_qn = false;
      if (!CardReader(line, what).card(card, blank_qn)) {
        // The note a JPL query output may end with never reads as a card.
        if (first_line != 0 && is_jpl_query_trailer(line)) {
          std::string note;
          for (const char c : trimmed(line).substr(0, 200))
            note += c >= ' ' && c < 0x7f ? c : '?';
          warn(number, "the query output ends with a note, passed over: \"" + note +
                           "\"; lines beyond it are not in the file");
          out.cards.pop_back();
          continue;
        }
        if (first_line == 0 && is_search_form_row(line)) return refuse(number, search_form_refusal);
        if (is_comment_line(line))
          return refuse(number, "a catalogue file holds cards only; this line starts with \"#\"");
        return refuse(number, std::move(what));
      }
      if (blank_qn) {
        if (first_blank_qn == 0) first_blank_qn = number;
        ++blank_qn_cards;
      }
    }
    card.line = number;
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
  int first = 0, second = 0;
  if (find_repeat(out.cards, first, second))
    return refuse(second, "this card repeats the line of line " + std::to_string(first) +
                              " (the same frequency and quantum numbers)");
  if (first_blank_qn != 0)
    warn(first_blank_qn,
         "a quantum number that QNFMT asks for is blank on this card" +
             (blank_qn_cards > 1 ? " (and on " + std::to_string(blank_qn_cards - 1) + " more)"
                                 : std::string()) +
             "; it is left blank in the label, not taken as 0");
  return true;
}

}  // namespace molfile
