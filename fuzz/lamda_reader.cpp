// Fuzz target: the LAMDA reader, and what molconv writes from what it
// reads.
//
// The input is the LAMDA file.  The reader must give the same answer
// twice.  A refusal names a line of the input (or none) in one line of
// text.  A molecule that is read must hold what linepop relies on (levels
// with weights above 0 and finite energies, transitions between levels
// that exist, from higher to lower, A of 0 or more, no pair twice), must
// read back the same when written out again in the plain layout, and,
// where it fits linepop, the transition data file molconv writes from it
// must load in linepop's loader with the very same energies, weights,
// labels and transitions.
//
// The reader of the collision part too (nltemodel's): it gives the same
// answer twice, refuses what the plain reader refuses for the same reason,
// and otherwise reads the same levels and transitions; a refusal of its
// own names a line after the last transition; partners read have numbers
// 1 to 7, once each, temperatures above 0 that increase, a finite rate of
// 0 or more per transition and temperature, and transitions between two
// different levels of the file, no pair twice.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_support.hpp"
#include "linepop/tables.hpp"
#include "molconv/data_file_writer.hpp"
#include "molconv/linepop_limits.hpp"
#include "molconv/selection.hpp"
#include "molfile/lamda.hpp"
#include "molfile/read_file.hpp"
#include "physics/constants.hpp"
#include "recio/record_io.hpp"

namespace {

using fuzz::check;
using molfile::Molecule;

bool same(const Molecule& a, const Molecule& b) {
  if (a.name != b.name || a.mol_weight != b.mol_weight || a.levels.size() != b.levels.size() ||
      a.lines.size() != b.lines.size())
    return false;
  for (std::size_t i = 0; i < a.levels.size(); ++i) {
    const molfile::Level& x = a.levels[i];
    const molfile::Level& y = b.levels[i];
    if (x.energy_cm != y.energy_cm || x.energy_k != y.energy_k || x.weight != y.weight ||
        x.label != y.label)
      return false;
  }
  for (std::size_t j = 0; j < a.lines.size(); ++j) {
    const molfile::Line& x = a.lines[j];
    const molfile::Line& y = b.lines[j];
    if (x.upper != y.upper || x.lower != y.lower || x.a != y.a || x.freq_ghz != y.freq_ghz ||
        x.eup_k != y.eup_k)
      return false;
  }
  return true;
}

std::string text_of(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The molecule in the plain layout, the labels in double quotes.
std::string plain_layout(const Molecule& mol) {
  std::string s;
  const auto add = [&s](std::initializer_list<std::string_view> parts) {
    for (const std::string_view p : parts) s += p;
  };
  add({"!MOLECULE\n", mol.name, "\n!MOLECULAR WEIGHT\n", text_of(mol.mol_weight),
       "\n!NUMBER OF ENERGY LEVELS\n", std::to_string(mol.levels.size()), "\n!LEVELS\n"});
  for (std::size_t i = 0; i < mol.levels.size(); ++i) {
    const molfile::Level& l = mol.levels[i];
    add({std::to_string(i + 1), " ", text_of(l.energy_cm), " ", text_of(l.weight), " \"", l.label,
         "\"\n"});
  }
  add({"!NUMBER OF RADIATIVE TRANSITIONS\n", std::to_string(mol.lines.size()), "\n!TRANS\n"});
  for (std::size_t j = 0; j < mol.lines.size(); ++j) {
    const molfile::Line& l = mol.lines[j];
    add({std::to_string(j + 1), " ", std::to_string(l.upper), " ", std::to_string(l.lower), " ",
         text_of(l.a)});
    if (l.freq_ghz) add({" ", text_of(*l.freq_ghz)});
    if (l.eup_k) add({" ", text_of(*l.eup_k)});
    s += '\n';
  }
  return s;
}

void check_molecule(const Molecule& mol, int line_count) {
  const int nlev = static_cast<int>(mol.levels.size());
  check(nlev >= 1, "a molecule without levels was read");
  int last_line = 0;
  for (const molfile::Level& l : mol.levels) {
    check(l.weight > 0 && std::isfinite(l.weight), "a weight of 0 or below was read");
    check(std::isfinite(l.energy_k), "a non-finite energy was read");
    check(l.energy_k == l.energy_cm * phys::kelvin_per_wavenumber, "an energy not converted with hc/k");
    check(l.label.find('"') == std::string::npos, "a label kept its quotes");
    check(l.label.empty() || (l.label.front() != ' ' && l.label.back() != ' '), "a label not trimmed");
    check(std::none_of(l.label.begin(), l.label.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
          "a label with a control character");
    check(l.line > last_line && l.line <= line_count, "a level's line out of order");
    last_line = l.line;
  }
  std::set<std::pair<int, int>> pairs;
  for (const molfile::Line& l : mol.lines) {
    check(l.upper >= 1 && l.upper <= nlev && l.lower >= 1 && l.lower <= nlev,
          "a transition to a level that does not exist");
    check(mol.levels[static_cast<std::size_t>(l.upper - 1)].energy_k >
              mol.levels[static_cast<std::size_t>(l.lower - 1)].energy_k,
          "an upward transition was read");
    check(l.a >= 0 && std::isfinite(l.a) && !std::signbit(l.a), "a negative A was read");
    check(!l.eup_k || l.freq_ghz, "an upper energy without a frequency");
    check(pairs.insert({l.upper, l.lower}).second, "a transition was read twice");
    check(l.line > last_line && l.line <= line_count, "a transition's line out of order");
    last_line = l.line;
  }
}

bool same_partners(const Molecule& a, const Molecule& b) {
  if (a.partners.size() != b.partners.size()) return false;
  for (std::size_t p = 0; p < a.partners.size(); ++p) {
    const molfile::CollisionPartner& x = a.partners[p];
    const molfile::CollisionPartner& y = b.partners[p];
    if (x.id != y.id || x.description != y.description || x.temperatures != y.temperatures ||
        x.rates != y.rates || x.line != y.line || x.transitions.size() != y.transitions.size())
      return false;
    for (std::size_t i = 0; i < x.transitions.size(); ++i)
      if (x.transitions[i].upper != y.transitions[i].upper ||
          x.transitions[i].lower != y.transitions[i].lower ||
          x.transitions[i].line != y.transitions[i].line)
        return false;
  }
  return true;
}

void check_partners(const Molecule& mol, int line_count) {
  const int nlev = static_cast<int>(mol.levels.size());
  int last_line = mol.lines.empty() ? mol.levels.back().line : mol.lines.back().line;
  std::set<int> ids;
  for (const molfile::CollisionPartner& p : mol.partners) {
    check(p.id >= molfile::first_partner_id && p.id <= molfile::last_partner_id,
          "a partner number outside 1 to 7 was read");
    check(ids.insert(p.id).second, "a partner was read twice");
    check(p.line > last_line && p.line <= line_count, "a partner's line out of order");
    last_line = p.line;
    check(!p.temperatures.empty(), "a partner without temperatures was read");
    for (std::size_t j = 0; j < p.temperatures.size(); ++j) {
      check(std::isfinite(p.temperatures[j]) && p.temperatures[j] > 0,
            "a temperature of 0 or below was read");
      check(j == 0 || p.temperatures[j] > p.temperatures[j - 1],
            "temperatures that do not increase were read");
    }
    check(p.rates.size() == p.transitions.size() * p.temperatures.size(),
          "a partner's rates do not fill its table");
    for (const double k : p.rates)
      check(std::isfinite(k) && k >= 0, "a negative or non-finite rate was read");
    std::set<std::pair<int, int>> pairs;
    for (const molfile::CollisionTransition& t : p.transitions) {
      check(t.upper >= 1 && t.upper <= nlev && t.lower >= 1 && t.lower <= nlev,
            "a collisional transition to a level that does not exist");
      check(t.upper != t.lower, "a collisional transition from a level to itself");
      check(pairs.insert(std::minmax(t.upper, t.lower)).second,
            "a collisional transition was read twice");
      check(t.line > last_line && t.line <= line_count, "a collisional transition's line out of order");
      last_line = t.line;
    }
  }
}

// read_lamda_with_collisions against read_lamda (`plain_ok`, `plain`,
// `plain_err` its answer on the same text).
void check_with_collisions(std::string_view text, bool plain_ok, const Molecule& plain,
                           const molfile::ReadError& plain_err, int line_count) {
  Molecule mol, again;
  molfile::ReadError err, err_again;
  const bool ok = molfile::read_lamda_with_collisions(text, mol, err);
  check(molfile::read_lamda_with_collisions(text, again, err_again) == ok,
        "a second read of the collisions gave another answer");
  if (!plain_ok) {
    check(!ok, "the collisions' reader read a file the plain reader refuses");
    check(err.line == plain_err.line && err.what == plain_err.what,
          "the collisions' reader refused a file for another reason");
    return;
  }
  if (!ok) {
    check(err.line == err_again.line && err.what == err_again.what,
          "a second read of the collisions said another thing");
    const int last_line = plain.lines.empty() ? plain.levels.back().line : plain.lines.back().line;
    check(err.line > last_line && err.line <= line_count,
          "a refusal of the collision part names a line outside it");
    check(!err.what.empty() && err.what.find('\n') == std::string::npos,
          "a refusal of the collision part not one line of text");
    check(mol.levels.empty() && mol.lines.empty() && mol.partners.empty(),
          "a refusal of the collision part left a molecule");
    return;
  }
  check(same(mol, plain), "the collisions' reader read another molecule");
  check(same(mol, again) && same_partners(mol, again),
        "a second read of the collisions gave other partners");
  check(plain.partners.empty(), "the plain reader read partners");
  check_partners(mol, line_count);
}

// molconv's file for `mol`, loaded by linepop's loader, gives back the
// molecule's numbers exactly.
void check_linepop_loads(const Molecule& mol) {
  const molconv::Selection sel = molconv::select_levels(mol, std::nullopt, std::nullopt);
  check(sel.dropped_levels == 0 && sel.dropped_lines == 0, "a selection without limits dropped something");
  int line = 0;
  if (static_cast<int>(mol.levels.size()) > linepop::MAXLEV ||
      molconv::unreadable_by_linepop(sel.kept, line))
    return;
  // The library refuses to write over a file it has read in this run, so
  // linepop's loader reads a copy of what molconv writes.
  const std::string path = fuzz::write_scratch("converted.dat", "");
  const int written = fuzz::run_guarded([&] {
    recio::open_unit(1, path, recio::Status::unknown);
    molconv::write_data_file(1, sel, "fuzz.lamda");
    recio::close_unit(1);
  });
  check(written == -1, "writing the transition data file ended the run");
  std::string bytes;
  molfile::ReadError err;
  check(molfile::read_file(path, bytes, err), "the transition data file cannot be read back");
  const recio::Text<80> name(fuzz::write_scratch("loaded.dat", bytes));
  const int loaded = fuzz::run_guarded([&] { linepop::getspec(name); });
  check(loaded == -1, "linepop refused what molconv wrote");
  const linepop::Spectrum& s = linepop::spectrum;
  check(s.nlev == static_cast<int>(mol.levels.size()), "linepop loaded another level count");
  check(s.ntrans == static_cast<int>(mol.lines.size()), "linepop loaded another transition count");
  for (int i = 1; i <= s.nlev; ++i) {
    const molfile::Level& l = mol.levels[static_cast<std::size_t>(i - 1)];
    check(s.energy(i) == l.energy_k, "linepop loaded another energy");
    check(s.degen(i) == l.weight, "linepop loaded another weight");
    const recio::Text<10> label(molconv::label_record(l, i));
    check(s.label(i) == label, "linepop loaded another label");
  }
  for (int j = 1; j <= s.ntrans; ++j) {
    const molfile::Line& l = mol.lines[static_cast<std::size_t>(j - 1)];
    check(s.iup(j) == l.upper && s.ilow(j) == l.lower, "linepop loaded another transition");
    // linepop reads the A that molconv writes straight to single precision;
    // the nearest single to the double may differ from it by one step
    // where the double lies just at a half-way point between two singles.
    const float near = static_cast<float>(l.a);
    const float read = static_cast<float>(s.aeinst(j));
    check(read == near || read == std::nextafter(near, 0.0f) ||
              read == std::nextafter(near, std::numeric_limits<float>::infinity()),
          "linepop loaded another A");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::install_end_handler();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int line_count = static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
                         (text.empty() || text.back() == '\n' ? 0 : 1);

  Molecule mol, again;
  molfile::ReadError err, err_again;
  const bool ok = molfile::read_lamda(text, mol, err);
  check(molfile::read_lamda(text, again, err_again) == ok, "a second read gave another answer");
  check_with_collisions(text, ok, mol, err, line_count);
  if (!ok) {
    check(err.line == err_again.line && err.what == err_again.what, "a second read said another thing");
    check(err.line >= 0 && err.line <= line_count, "a refusal names a line beyond the file");
    check(!err.what.empty() && err.what.find('\n') == std::string::npos, "a refusal not one line of text");
    check(mol.levels.empty() && mol.lines.empty() && mol.name.empty(), "a refusal left a molecule");
    return 0;
  }
  check(same(mol, again), "a second read gave another molecule");
  check_molecule(mol, line_count);

  Molecule plain;
  check(molfile::read_lamda(plain_layout(mol), plain, err), "the plain layout of a molecule was refused");
  check(same(mol, plain), "the plain layout read back as another molecule");

  check_linepop_loads(mol);
  fuzz::check_clean_state();
  return 0;
}
