#include "molfile/lamda.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "molfile/collisions.hpp"
#include "molfile/numbers.hpp"
#include "molfile/shown_value.hpp"
#include "molfile/source_lines.hpp"
#include "physics/constants.hpp"

namespace molfile {

namespace {

std::string text_of(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string text_of(int v) { return std::to_string(v); }

std::string values_text(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " value" : " values");
}

// Half a unit of the last digit that the number `s` (of the form
// parse_real takes) is written with: 0.005 for "1.63", 50 for "1.5e2".
double half_unit(std::string_view s) {
  std::size_t exponent_at = s.find_first_of("eEdD");
  int exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view e = s.substr(exponent_at + 1);
    if (!e.empty() && e.front() == '+') e.remove_prefix(1);
    if (std::from_chars(e.data(), e.data() + e.size(), exponent).ec != std::errc())
      exponent = e.front() == '-' ? -100000 : 100000;  // beyond any double either way
  } else {
    exponent_at = s.size();
  }
  const std::size_t point = s.find('.');
  const long decimals =
      point == std::string_view::npos || point > exponent_at
          ? 0
          : static_cast<long>(exponent_at - point - 1);
  return 0.5 * std::pow(10.0, static_cast<double>(exponent - decimals));
}

// The speed of light in GHz per cm^-1: a line between two levels E_u and
// E_l apart in cm^-1 has the frequency (E_u - E_l) times this.
constexpr double ghz_per_wavenumber = phys::si::mhz_per_wavenumber / 1000.0;

// How far a file's frequency may lie from the one its level energies
// give, at least, as a part of it: the LAMDA collection's own files
// differ by up to 2.3e-5 (energies and frequencies from separate fits).
constexpr double least_frequency_slack = 1e-4;

// The quantum-number text of a level line: what follows the weight, with
// its double quotes removed, control characters as blanks, and the
// blanks around it trimmed.
std::string label_of(std::string_view rest) {
  std::string label;
  for (const char c : rest) {
    if (c == '"') continue;
    const auto u = static_cast<unsigned char>(c);
    label += (u < 0x20 || u == 0x7f) ? ' ' : c;
  }
  const std::size_t first = label.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = label.find_last_not_of(' ');
  return label.substr(first, last - first + 1);
}

bool reads_as_int(std::string_view s) {
  int v = 0;
  return parse_int(s, v) == NumberError::none;
}

bool reads_as_real(std::string_view s) {
  double v = 0;
  return parse_real(s, v) == NumberError::none;
}

// Whether a line's values read as a level line (number, energy, weight)
// or as a transition line (number, upper, lower, A): used to tell a count
// that is too small.
bool looks_like_level(const std::vector<Token>& t) {
  return t.size() >= 3 && reads_as_int(t[0].text) && reads_as_real(t[1].text) &&
         reads_as_real(t[2].text);
}

bool looks_like_transition(const std::vector<Token>& t) {
  return t.size() >= 4 && reads_as_int(t[0].text) && reads_as_int(t[1].text) &&
         reads_as_int(t[2].text) && reads_as_real(t[3].text);
}

// What a value is, for a message: "the energy of level 3", "a level
// number".  The text is made only when a message needs it.
struct Subject {
  const char* what;
  const char* owner = nullptr;  // "level" or "transition", with `index`
  int index = 0;

  std::string text() const {
    std::string s = what;
    if (owner != nullptr) {
      s += " of ";
      s += owner;
      s += ' ';
      s += std::to_string(index);
    }
    return s;
  }
};

class LamdaReader {
 public:
  // `partial`: `text` is the start of the file, up to the end of a line;
  // reaching its end is then no answer (wanted_more() tells).
  LamdaReader(std::string_view text, Molecule& mol, ReadError& err, ReadWarnings& warnings,
              bool partial = false)
      : text_(text), partial_(partial), cursor_(text), mol_(mol), err_(err), warnings_(warnings) {}

  // Whether the reader reached the end of a partial text: what it
  // answered then is no answer for the whole file.
  bool wanted_more() const noexcept { return wanted_more_; }

  bool read() {
    return read_name() && read_mol_weight() && read_levels() && read_transitions() &&
           check_repeats() && check_nothing_more();
  }

  // The same, then the collision part into mol.partners (a whole text).
  bool read_with_collisions() {
    if (!(read_name() && read_mol_weight() && read_levels() && read_transitions() &&
          check_repeats()))
      return false;
    LineCursor after_transitions = cursor_;
    if (!check_nothing_more()) return false;
    return read_collision_part(after_transitions, static_cast<int>(mol_.levels.size()),
                               mol_.partners, err_);
  }

 private:
  bool fail(int line, std::string what) {
    err_.line = line;
    err_.what = std::move(what);
    return false;
  }
  // Fails on the current line.
  bool fail(std::string what) { return fail(cursor_.number(), std::move(what)); }
  // Fails at the end of the text.
  bool fail_at_end(std::string what) { return fail(cursor_.last_number(), std::move(what)); }

  void warn(int line, std::string what) { warnings_.push_back({line, std::move(what)}); }

  // Moves to the next line with values and splits them; false at the end
  // of the text.
  bool next() {
    if (!cursor_.next_value_line()) {
      wanted_more_ = partial_;
      return false;
    }
    split_values(cursor_.values(), tokens_);
    return true;
  }

  // Whether `count` more lines with values follow the current line: a
  // count that they bear out is believed, and its levels or transitions
  // are stored as they are read; one that they do not is read to the
  // line where it fails, storing nothing, so that no count, however
  // large, makes the reader hold more than the file's own lines.
  bool lines_follow(int count) {
    LineCursor ahead = cursor_;
    for (int k = 0; k < count; ++k) {
      if (!ahead.next_value_line()) {
        wanted_more_ = partial_;
        return false;
      }
    }
    return true;
  }

  // A warning when the text ends inside the current line, no newline
  // after it, just after its value number `read` or one before it: the
  // file may have been cut inside that value, which is then wrong
  // ("4.613e-03" cut to "4.61").  Values after the ones read, and a
  // comment, are no matter.
  void warn_if_cut(std::size_t read) {
    if (tokens_.empty() || tokens_.size() > read || text_.empty() || text_.back() == '\n')
      return;
    const std::string_view last = tokens_.back().text;
    if (last.data() + last.size() != text_.data() + text_.size()) return;
    warn(cursor_.number(), "the file ends in this line, without a newline, just after " +
                               shown(last) + "; if the file was cut short, that value is wrong");
  }

  // A number longer than the number grammar takes, named as such: its
  // text is not wrong, only too long to be read (as in linepop).
  bool fail_too_long(std::string_view s, const Subject& subject) {
    return fail(subject.text() + " is written with " + std::to_string(s.size()) +
                " characters: more than the " + std::to_string(recio::max_value_chars) +
                " a number may have");
  }

  bool read_int(std::string_view s, int& out, const Subject& subject) {
    if (s.size() > recio::max_value_chars) return fail_too_long(s, subject);
    if (parse_int(s, out) == NumberError::none) return true;
    return fail("cannot read " + shown(s) + " as " + subject.text());
  }

  bool read_real(std::string_view s, double& out, const Subject& subject) {
    if (s.size() > recio::max_value_chars) return fail_too_long(s, subject);
    switch (parse_real(s, out)) {
      case NumberError::none:
        return true;
      case NumberError::out_of_range:
        return fail(subject.text() + " " + shown(s) + " is out of range");
      case NumberError::syntax:
        break;
    }
    return fail("cannot read " + shown(s) + " as " + subject.text());
  }

  // A line that holds one count and nothing else.
  bool read_count(const char* what, int& out) {
    if (tokens_.size() != 1)
      return fail(std::string("expected ") + what + " alone on its line, found " +
                  values_text(tokens_.size()));
    return read_int(tokens_[0].text, out, {what});
  }

  bool read_name() {
    if (!next()) return fail_at_end("the file ends before the molecule's name");
    std::string_view name = cursor_.values();
    while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
    mol_.name.assign(name);
    return true;
  }

  bool read_mol_weight() {
    if (!next()) return fail_at_end("the file ends before the molecular weight");
    return read_real(tokens_[0].text, mol_.mol_weight, {"the molecular weight"});
  }

  bool read_levels() {
    int nlev = 0;
    if (!next()) return fail_at_end("the file ends before the number of levels");
    if (!read_count("the number of levels", nlev)) return false;
    if (nlev < 1) return fail("the number of levels is " + text_of(nlev) + "; at least 1 is needed");
    const bool believed = lines_follow(nlev);
    if (believed) {
      mol_.levels.reserve(static_cast<std::size_t>(nlev));
      energy_slack_.reserve(static_cast<std::size_t>(nlev));
    }

    for (int i = 1; i <= nlev; ++i) {
      if (!next())
        return fail_at_end("the file ends after " + text_of(i - 1) + " of the " + text_of(nlev) +
                           " levels");
      if (tokens_.size() < 3)
        return fail("level " + text_of(i) + " of " + text_of(nlev) +
                    " needs a number, an energy and a weight; this line holds " +
                    values_text(tokens_.size()) +
                    " (does the number of levels match the level lines?)");
      int number = 0;
      if (!read_int(tokens_[0].text, number, {"a level number"})) return false;
      if (number != i)
        return fail("level number " + text_of(number) + " where " + text_of(i) + " was expected");
      Level level;
      level.line = cursor_.number();
      const Subject energy{"the energy", "level", i};
      const Subject weight{"the weight", "level", i};
      if (!read_real(tokens_[1].text, level.energy_cm, energy) ||
          !read_real(tokens_[2].text, level.weight, weight))
        return false;
      level.energy_k = level.energy_cm * phys::kelvin_per_wavenumber;
      if (!std::isfinite(level.energy_k))
        return fail(energy.text() + " " + shown(tokens_[1].text) + " is out of range");
      if (!(level.weight > 0))
        return fail(weight.text() + " is " + text_of(level.weight) + "; it must be above 0");
      if (!believed) continue;
      level.label = label_of(cursor_.values().substr(tokens_[2].end));
      mol_.levels.push_back(std::move(level));
      energy_slack_.push_back(half_unit(tokens_[1].text));
    }
    return true;
  }

  bool read_transitions() {
    const int nlev = static_cast<int>(mol_.levels.size());
    int nlin = 0;
    if (!next()) return fail_at_end("the file ends before the number of radiative transitions");
    if (tokens_.size() > 1 && looks_like_level(tokens_))
      return fail("more level lines than the " + text_of(nlev) + " levels the file announces");
    if (!read_count("the number of radiative transitions", nlin)) return false;
    if (nlin < 0)
      return fail("the number of radiative transitions is " + text_of(nlin) + "; it cannot be negative");
    const bool believed = lines_follow(nlin);
    if (believed) mol_.lines.reserve(static_cast<std::size_t>(nlin));

    for (int j = 1; j <= nlin; ++j) {
      if (!next())
        return fail_at_end("the file ends after " + text_of(j - 1) + " of the " + text_of(nlin) +
                           " radiative transitions");
      if (tokens_.size() < 4)
        return fail("transition " + text_of(j) + " of " + text_of(nlin) +
                    " needs a number, an upper and a lower level and an A; this line holds " +
                    values_text(tokens_.size()) +
                    " (does the number of radiative transitions match the transition lines?)");
      int number = 0;
      if (!read_int(tokens_[0].text, number, {"a transition number"})) return false;
      if (number != j)
        return fail("transition number " + text_of(number) + " where " + text_of(j) +
                    " was expected");
      Line line;
      line.line = cursor_.number();
      if (!read_level_number(tokens_[1].text, {"the upper level", "transition", j}, nlev, line.upper) ||
          !read_level_number(tokens_[2].text, {"the lower level", "transition", j}, nlev, line.lower))
        return false;
      const Level& up = mol_.levels[static_cast<std::size_t>(line.upper - 1)];
      const Level& low = mol_.levels[static_cast<std::size_t>(line.lower - 1)];
      if (!(up.energy_k > low.energy_k))
        return fail("the upper level " + text_of(line.upper) + " of transition " + text_of(j) +
                    " does not lie above its lower level " + text_of(line.lower) + " (" +
                    text_of(up.energy_cm) + " against " + text_of(low.energy_cm) + " cm-1)");
      const Subject a{"the A coefficient", "transition", j};
      if (!read_real(tokens_[3].text, line.a, a)) return false;
      if (line.a < 0) return fail(a.text() + " is negative (" + text_of(line.a) + ")");
      line.a += 0.0;  // -0 is 0
      if (!fits_single_precision(line.a))
        return fail(a.text() + " is " + text_of(line.a) +
                    ", beyond the single precision in which linepop reads it");
      double v = 0;
      if (tokens_.size() >= 5) {
        const Subject frequency{"the frequency", "transition", j};
        if (!read_real(tokens_[4].text, v, frequency)) return false;
        if (!(v > 0))
          return fail(frequency.text() + " is " + text_of(v) + " GHz; it must be above 0");
        if (!std::isfinite(v * 1e9))
          return fail(frequency.text() + " " + shown(tokens_[4].text) + " GHz is out of range");
        line.freq_ghz = v;
        check_frequency(line, j, tokens_[4].text);
      }
      if (tokens_.size() >= 6) {
        if (!read_real(tokens_[5].text, v, {"the upper energy", "transition", j})) return false;
        line.eup_k = v;
      }
      warn_if_cut(6);
      if (believed) mol_.lines.push_back(std::move(line));
    }
    return true;
  }

  // A warning when the frequency that transition `j` gives (its text
  // `text`) is not the one that its levels' energies give, c (E_u - E_l),
  // within the precision the three numbers are written with, and at
  // least within least_frequency_slack of it.
  void check_frequency(const Line& line, int j, std::string_view text) {
    if (energy_slack_.empty()) return;  // levels not stored: the read fails
    const auto u = static_cast<std::size_t>(line.upper - 1);
    const auto l = static_cast<std::size_t>(line.lower - 1);
    const double given = *line.freq_ghz;
    const double from_energies =
        (mol_.levels[u].energy_cm - mol_.levels[l].energy_cm) * ghz_per_wavenumber;
    const double slack = std::max(
        (energy_slack_[u] + energy_slack_[l]) * ghz_per_wavenumber + half_unit(text),
        least_frequency_slack * from_energies);
    if (!(std::fabs(given - from_energies) > slack)) return;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.7g", from_energies);
    warn(cursor_.number(), "the frequency of transition " + text_of(j) + ", " +
                               std::string(text) + " GHz, is not the " + expected +
                               " GHz that its levels' energies give");
  }

  bool read_level_number(std::string_view s, const Subject& subject, int nlev, int& out) {
    if (!read_int(s, out, subject)) return false;
    if (out < 1 || out > nlev)
      return fail(subject.text() + " is " + text_of(out) + ", not a level (1 to " + text_of(nlev) +
                  ")");
    return true;
  }

  // No two transitions between the same two levels.  Of those that repeat
  // an earlier one, the first in the file is named.
  bool check_repeats() {
    std::vector<std::tuple<int, int, std::size_t>> pairs;
    pairs.reserve(mol_.lines.size());
    for (std::size_t j = 0; j < mol_.lines.size(); ++j)
      pairs.emplace_back(mol_.lines[j].upper, mol_.lines[j].lower, j);
    std::sort(pairs.begin(), pairs.end());
    // In sorted order the earliest repeat is always the second of its run
    // of equal pairs, so the one before it is the pair's first transition.
    std::size_t repeat = mol_.lines.size();
    std::size_t first = 0;
    for (std::size_t k = 1; k < pairs.size(); ++k) {
      const auto& [u, l, j] = pairs[k];
      const auto& [pu, pl, pj] = pairs[k - 1];
      if (u == pu && l == pl && j < repeat) {
        repeat = j;
        first = pj;
      }
    }
    if (repeat == mol_.lines.size()) return true;
    const Line& line = mol_.lines[repeat];
    return fail(line.line, "transition " + text_of(static_cast<int>(repeat + 1)) +
                               " repeats the levels " + text_of(line.upper) + " -> " +
                               text_of(line.lower) + " of transition " +
                               text_of(static_cast<int>(first + 1)));
  }

  // The line after the last transition must not be one more transition:
  // that means the count is too small.  Anything else there is not read.
  bool check_nothing_more() {
    if (!next()) return true;
    if (looks_like_transition(tokens_))
      return fail("more transition lines than the " + text_of(static_cast<int>(mol_.lines.size())) +
                  " radiative transitions the file announces");
    return true;
  }

  std::string_view text_;
  bool partial_;
  bool wanted_more_ = false;
  LineCursor cursor_;
  Molecule& mol_;
  ReadError& err_;
  ReadWarnings& warnings_;
  std::vector<Token> tokens_;
  // Half a unit of the last digit of each level's energy, in cm^-1.
  std::vector<double> energy_slack_;
};

}  // namespace

bool fits_single_precision(double a) noexcept {
  const auto single = static_cast<float>(a);
  return std::isfinite(single) && (a == 0 || single != 0);
}

bool read_lamda(std::string_view text, Molecule& mol, ReadError& err, ReadWarnings* warnings) {
  Molecule read;
  ReadWarnings noticed;
  err = ReadError{};
  if (warnings != nullptr) warnings->clear();
  if (!LamdaReader(text, read, err, noticed).read()) {
    mol = Molecule{};
    return false;
  }
  mol = std::move(read);
  if (warnings != nullptr) *warnings = std::move(noticed);
  return true;
}

bool read_lamda_with_collisions(std::string_view text, Molecule& mol, ReadError& err,
                                ReadWarnings* warnings) {
  Molecule read;
  ReadWarnings noticed;
  err = ReadError{};
  if (warnings != nullptr) warnings->clear();
  if (!LamdaReader(text, read, err, noticed).read_with_collisions()) {
    mol = Molecule{};
    return false;
  }
  mol = std::move(read);
  if (warnings != nullptr) *warnings = std::move(noticed);
  return true;
}

FileRead read_lamda(FileText& file, Molecule& mol, ReadError& err, ReadWarnings* warnings) {
  for (;;) {
    // The lines read whole so far; the rest waits for more of the file.
    std::string_view text = file.text();
    if (!file.complete()) text = text.substr(0, text.rfind('\n') + 1);
    Molecule read;
    ReadWarnings noticed;
    err = ReadError{};
    LamdaReader reader(text, read, err, noticed, !file.complete());
    const bool ok = reader.read();
    if (!reader.wanted_more()) {
      mol = ok ? std::move(read) : Molecule{};
      if (warnings != nullptr) *warnings = ok ? std::move(noticed) : ReadWarnings{};
      return ok ? FileRead::read : FileRead::refused;
    }
    if (!file.read_more(err)) {
      mol = Molecule{};
      if (warnings != nullptr) warnings->clear();
      return FileRead::unreadable;
    }
  }
}

}  // namespace molfile
