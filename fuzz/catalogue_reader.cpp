// Fuzz target: the catalogue card reader, the partition-table reader, and
// the model made of the two.
//
// The input is a catalogue file, optionally followed by a NUL byte and a
// partition table (without one, the model uses a plain table of one row).
// Each reader must give the same answer twice.  A refusal names a line of
// its input (or none) in one line of text and leaves nothing behind.
// Cards that are read hold what the model relies on (a frequency above 0,
// GUP of 1 or more, one species, a label of QNFMT % 10 numbers a state,
// blank ones left empty),
// and FREQ, ERR, LGINT and ELO are the values strtod reads from the text
// in their columns, DR, TAG and QNFMT those strtol reads.  A table that is read rises in T, its Q above 0 and not
// falling, and Q(T) gives the tabulated Q at each tabulated T and stays
// between its neighbours' Q in between.  The model holds one line per
// card with a finite A above 0, or names a card's line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "molfile/catalogue.hpp"
#include "molfile/partition_table.hpp"

namespace {

using fuzz::check;

// The target's own split of a text into lines: at LF, a CR before it
// dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

bool one_line(const std::string& what) {
  return !what.empty() && what.find('\n') == std::string::npos;
}

// The text in 1-based columns [first, last] of `line`, blanks trimmed.
std::string field(std::string_view line, std::size_t first, std::size_t last) {
  std::string s;
  for (std::size_t i = first - 1; i < last && i < line.size(); ++i) s += line[i];
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A real number as strtod reads the whole of `s`, a Fortran D exponent
// taken as E; NaN where strtod stops early.
double strtod_value(std::string s) {
  for (char& c : s)
    if (c == 'd' || c == 'D') c = 'e';
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() ? v : std::nan("");
}

// An integer as strtol reads the whole of `s`; a value no int holds
// where it stops early.
long long strtol_value(const std::string& s) {
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end == s.c_str() + s.size() ? v : std::numeric_limits<long long>::min();
}

// "a,b,c": `count` integers joined by commas; a blank quantum number is
// an empty place ("a,,c"), never a 0.
bool numbers_joined(std::string_view s, int count) {
  int seen = 0;
  std::size_t i = 0;
  while (true) {
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t start = i;
    while (i < s.size() && fuzz::is_digit(s[i])) ++i;
    if (i == start && start > 0 && s[start - 1] == '-') return false;
    ++seen;
    if (i == s.size()) return seen == count;
    if (s[i] != ',') return false;
    ++i;
  }
}

void check_cards(const molfile::Catalogue& cat, const std::vector<std::string_view>& lines) {
  check(!cat.cards.empty(), "a catalogue without cards was read");
  check(cat.tag >= 0, "a negative species tag");
  int last = 0;
  for (const molfile::CatalogueCard& c : cat.cards) {
    check(c.line > last && c.line <= static_cast<int>(lines.size()), "a card's line out of order");
    last = c.line;
    const std::string_view line = lines[static_cast<std::size_t>(c.line - 1)];
    check(c.freq_mhz > 0 && std::isfinite(c.freq_mhz), "a frequency not above 0 was read");
    check(c.err_mhz >= 0 && std::isfinite(c.err_mhz), "a negative uncertainty was kept");
    check(std::isfinite(c.lgint) && std::isfinite(c.elo_cm), "a non-finite value was read");
    check(c.gup >= 1, "a GUP below 1 was read");
    check(std::abs(c.tag) == cat.tag, "a card of another species was read");
    const double err = strtod_value(field(line, 14, 21));
    check(c.freq_in_wavenumbers == (!std::isnan(err) && std::signbit(err)),
          "the unit of FREQ not told by the sign of ERR");
    if (!c.freq_in_wavenumbers)
      check(c.freq_mhz == strtod_value(field(line, 1, 13)), "FREQ is not its columns' value");
    check(c.lgint == strtod_value(field(line, 22, 29)), "LGINT is not its columns' value");
    check(c.elo_cm == strtod_value(field(line, 32, 41)), "ELO is not its columns' value");
    if (!c.freq_in_wavenumbers && !field(line, 14, 21).empty())
      check(c.err_mhz == err, "ERR is not its columns' value");
    const std::string dr = field(line, 30, 31);
    check(c.dr == (dr.empty() ? 0 : strtol_value(dr)), "DR is not its columns' value");
    check(c.tag == strtol_value(field(line, 45, 51)), "TAG is not its columns' value");
    check(c.qnfmt == strtol_value(field(line, 52, 55)), "QNFMT is not its columns' value");
    const int used = c.qnfmt % 10;
    const std::size_t dash = c.label.view().find(" - ");
    check(used >= 1 && used <= 6 && dash != std::string::npos &&
              numbers_joined(std::string_view(c.label).substr(0, dash), used) &&
              numbers_joined(std::string_view(c.label).substr(dash + 3), used),
          "a label that is not QNFMT % 10 numbers a state");
  }
}

void check_table(const molfile::PartitionTable& t) {
  check(!t.t_k.empty() && t.t_k.size() == t.q.size(), "a table without rows was read");
  check(!t.source.empty(), "a table without its source");
  for (std::size_t i = 0; i < t.t_k.size(); ++i) {
    check(t.t_k[i] > 0 && std::isfinite(t.t_k[i]), "a temperature not above 0");
    check(t.q[i] > 0 && std::isfinite(t.q[i]), "a Q not above 0");
    check(i == 0 || (t.t_k[i] > t.t_k[i - 1] && t.q[i] >= t.q[i - 1]),
          "a table not rising in T, or Q falling");
    const molfile::PartitionLookup at = molfile::partition_at(t, t.t_k[i]);
    check(at.q == t.q[i] && at.outside == 0, "Q at a tabulated T is not the tabulated Q");
    if (i > 0) {
      const double mid = std::sqrt(t.t_k[i] * t.t_k[i - 1]);
      const molfile::PartitionLookup m = molfile::partition_at(t, mid);
      if (mid > t.t_k[i - 1] && mid < t.t_k[i])
        check(m.outside == 0 && m.q >= t.q[i - 1] * (1 - 1e-12) && m.q <= t.q[i] * (1 + 1e-12),
              "Q between two temperatures is not between their Q");
    }
  }
  const molfile::PartitionLookup below = molfile::partition_at(t, t.t_k.front() / 2);
  const molfile::PartitionLookup above = molfile::partition_at(t, t.t_k.back() * 2);
  check(below.outside == -1 && above.outside == 1, "outside the table, not said so");
  check(!(below.q > t.q.front()) && !(above.q < t.q.back()), "Q extended the wrong way");
}

void check_model(const molfile::Catalogue& cat, const molfile::PartitionTable& table) {
  molfile::Model model;
  molfile::ReadError err;
  if (!molfile::catalogue_model(cat, table, model, err)) {
    check(one_line(err.what), "a model refusal not one line of text");
    bool names_card = false;
    for (const molfile::CatalogueCard& c : cat.cards) names_card = names_card || c.line == err.line;
    check(names_card, "a model refusal names no card's line");
    check(model.lines.empty(), "a model refusal left lines");
    return;
  }
  check(model.kind == molfile::FileKind::catalogue && model.levels.empty() && model.table &&
            model.tag == cat.tag,
        "the model is not a catalogue's");
  check(model.lines.size() == cat.cards.size(), "the model lost a card");
  for (std::size_t i = 0; i < cat.cards.size(); ++i) {
    const molfile::CatalogueCard& c = cat.cards[i];
    const molfile::ModelLine& l = model.lines[i];
    check(l.a > 0 && std::isfinite(l.a), "an A not above 0 or not finite");
    check(l.freq_hz == c.freq_mhz * 1e6 && l.freq_measured, "a frequency not as measured");
    check(std::isfinite(l.el_k) && std::isfinite(l.eu_k) && l.eu_k >= l.el_k,
          "energies not finite, or the upper below the lower");
    check(l.gu == c.gup && l.label.view() == c.label.view() && l.source_line == c.line,
          "a line not as its card");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view cat_text = input.substr(0, nul);
  const bool has_table = nul != std::string_view::npos;
  const std::string_view table_text = has_table ? input.substr(nul + 1) : std::string_view{};

  const std::vector<std::string_view> lines = lines_of(cat_text);
  molfile::Catalogue cat, again;
  molfile::ReadError err, err_again;
  const bool ok = molfile::read_catalogue(cat_text, cat, err);
  check(molfile::read_catalogue(cat_text, again, err_again) == ok, "a second read gave another answer");
  if (!ok) {
    check(err.line == err_again.line && err.what == err_again.what, "a second read said another thing");
    check(err.line >= 0 && err.line <= static_cast<int>(lines.size()), "a refusal names a line beyond the file");
    check(one_line(err.what), "a refusal not one line of text");
    check(cat.cards.empty() && cat.tag == 0, "a refusal left cards");
  } else {
    check(again.cards.size() == cat.cards.size() && again.tag == cat.tag, "a second read gave other cards");
    check_cards(cat, lines);
    const std::string_view first = lines[static_cast<std::size_t>(cat.cards.front().line - 1)];
    if (!field(first, 14, 21).empty())
      check(molfile::looks_like_catalogue(cat_text), "a catalogue read is not told as one");
  }

  molfile::PartitionTable table;
  if (has_table) {
    const int tag = ok ? cat.tag : 0;
    const int table_lines = static_cast<int>(lines_of(table_text).size());
    molfile::PartitionTable t2;
    table.source = t2.source = "untouched";
    const bool table_ok = molfile::read_partition_table(table_text, tag, table, err);
    check(molfile::read_partition_table(table_text, tag, t2, err_again) == table_ok,
          "a second table read gave another answer");
    if (!table_ok) {
      check(err.line == err_again.line && err.what == err_again.what,
            "a second table read said another thing");
      check(err.line >= 0 && err.line <= table_lines, "a table refusal names a line beyond it");
      check(one_line(err.what), "a table refusal not one line of text");
      check(table.source == "untouched", "a table refusal left a table");
      return 0;
    }
    check(table.t_k == t2.t_k && table.q == t2.q, "a second table read gave another table");
    check_table(table);
  } else {
    table.t_k = {300.0};
    table.q = {100.0};
    table.source = "one row";
  }
  if (ok) check_model(cat, table);
  return 0;
}
