// getspec: loads a transition data file into the spectrum tables.
//
// The file is read in order: a title, the level count, a title, one label
// record per level, a header, one record per level (number, energy in K,
// degeneracy), a header, then transition records (upper level, lower
// level, A coefficient) up to the end of the file.

#include <cstdio>
#include <string>
#include <string_view>

#include "linepop/tables.hpp"
#include "molfile/lamda_signature.hpp"
#include "physics/constants.hpp"
#include "recio/record_io.hpp"

namespace linepop {

namespace {

using recio::stdout_unit;

// Moves past one record without looking at it.
void skip_record() { recio::read_list(data_unit); }

// The file is not loaded: the run stops, with the data file closed, and
// its status says that the file was refused.
[[noreturn]] void stop_loading() {
  recio::close_unit(data_unit);
  recio::stop_run(recio::refused_status);
}

[[noreturn]] void reject_too_many_levels(int nlev) {
  recio::write_list(stdout_unit, {" Too many energy levels in molecular transitions file"});
  recio::write_list(stdout_unit, {" Number of levels = ", nlev});
  recio::write_list(stdout_unit, {" You may need to recompile with larger MAXLEV"});
  stop_loading();
}

// A transition record at fault: what is wrong with it, then the record as
// it was read.
[[noreturn]] void reject_transition(const char* reason, const recio::Text<120>& record) {
  recio::write_list(stdout_unit, {" Error in molecular transition file"});
  recio::write_list(stdout_unit, {reason});
  recio::write_text(stdout_unit, record.view());
  stop_loading();
}

// The data file's name as messages show it: without its trailing blanks.
std::string_view file_name;

// A value that no molecule has, in the record just read: one line naming
// the file and the record, and the run stops as for any refused file.
[[noreturn]] void refuse_value(const char* format, double value) {
  char what[160];
  std::snprintf(what, sizeof what, format, value);
  recio::refuse(recio::refused_status, "%.*s:%ld: %s", static_cast<int>(file_name.size()),
                file_name.data(), recio::record_number(data_unit), what);
}

void warn_too_many_transitions() {
  recio::write_list(stdout_unit, {" Warning: may have too many transitions in file"});
  recio::write_list(stdout_unit, {" Maximum number is ", MAXTRANS});
}

bool level_exists(int i) { return 1 <= i && i <= spectrum.nlev; }

// Frequency in MHz of a transition of `delta_e` kelvin: worked out in
// double, held as a single.
double frequency_mhz(double delta_e) {
  const double t = delta_e * phys::boltzmann_k / phys::planck_h_mhz;
  return static_cast<float>(t);
}

// The file's name and the number of its current record, for messages.
int shown_length() { return static_cast<int>(file_name.size()); }
long current_record() { return recio::record_number(data_unit); }

bool is_blank(const recio::Text<120>& record) {
  return record.view().find_first_not_of(" \t") == std::string_view::npos;
}

void read_level_count() {
  skip_record();
  recio::read_list(data_unit, {&spectrum.nlev});
  if (spectrum.nlev > MAXLEV) reject_too_many_levels(spectrum.nlev);
  if (spectrum.nlev < 1)
    refuse_value("the number of levels must be at least 1, not %.0f", spectrum.nlev);
}

void read_levels() {
  Spectrum& s = spectrum;
  skip_record();
  for (int i = 1; i <= s.nlev; ++i) recio::read_text(data_unit, s.label(i));
  skip_record();
  recio::Text<120> record;
  bool numbered_by_position = true;
  for (int i = 1; i <= s.nlev; ++i) {
    recio::read_text(data_unit, record);
    int number = 0;  // levels are numbered by position; this is not used
    recio::read_list_internal(record.view(), {&number, &s.energy(i), &s.degen(i)});
    // A number that differs from the position tells of a level line
    // missing or doubled: said once, for the first.
    if (number != i && numbered_by_position) {
      numbered_by_position = false;
      recio::warn("%.*s:%ld: warning: level %d is numbered %d in the file; levels are numbered "
                  "by their position",
                  shown_length(), file_name.data(), current_record(), i, number);
    }
    if (!(s.degen(i) > 0.0)) {
      const std::string format =
          "the degeneracy of level " + std::to_string(i) + " must be above 0, not %g";
      refuse_value(format.c_str(), s.degen(i));
    }
  }
}

// Moves past the transitions header.  A header that reads as a complete
// transition was most likely forgotten, and its transition is lost: said,
// and the run goes on.
void skip_transitions_header() {
  recio::Text<120> record;
  recio::read_text(data_unit, record);
  int u = 0;
  int l = 0;
  float a = 0.0f;
  if (recio::holds_values(record.view(), {&u, &l, &a}))
    recio::warn("%.*s:%ld: warning: this line reads as a transition, but the transitions "
                "header is expected here; it is skipped as the header",
                shown_length(), file_name.data(), current_record());
}

void read_transitions() {
  Spectrum& s = spectrum;
  s.aeinst.fill(0.0);
  s.ntrans = 0;
  recio::Text<120> record;
  long first_blank = 0;  // of the blank records since the last transition
  while (recio::read_text(data_unit, record, recio::AtEnd::report)) {
    // Blank records at the very end (an editor's last newline) are passed
    // over; one that a transition follows is an error.
    if (is_blank(record)) {
      if (first_blank == 0) first_blank = current_record();
      continue;
    }
    if (first_blank != 0)
      recio::refuse(recio::refused_status, "%.*s:%ld: the line is empty (3 values are to be read)",
                    shown_length(), file_name.data(), first_blank);
    int u = 0;
    int l = 0;
    float a = 0.0f;
    recio::read_list_internal(record.view(), {&u, &l, &a});
    if (!level_exists(u) || !level_exists(l))
      reject_transition(" Bad energy level number:", record);
    if (s.energy(l) >= s.energy(u))
      reject_transition(" Cannot have spontaneous upwards transitions", record);
    if (a < 0.0f) refuse_value("the A coefficient must be 0 or more, not %g", a);

    const int j = ++s.ntrans;
    s.aeinst(j) = a;
    s.iup(j) = u;
    s.ilow(j) = l;
    const float t = static_cast<float>(s.energy(u) - s.energy(l));
    s.delta_e(j) = t;
    s.freq(j) = frequency_mhz(t);

    // The tables are full: a further record would not fit, so the file is
    // read no further, with a warning (given even when none follows).
    if (s.ntrans >= MAXTRANS) {
      warn_too_many_transitions();
      break;
    }
  }
}

// A LAMDA file is not read as a transition data file: said, with the way
// to convert it.  Only its first lines are looked at.
void refuse_lamda_file() {
  int line = 0;
  if (molfile::regular_file_starts_like_lamda(file_name, line))
    recio::refuse(recio::refused_status,
                  "%.*s:%d: this is a LAMDA molecular data file, not a transition data file; "
                  "convert it with molconv first (molconv %.*s OUTPUT) and give linepop the file "
                  "it writes",
                  shown_length(), file_name.data(), line, shown_length(), file_name.data());
}

}  // namespace

void getspec(const recio::Text<80>& name) {
  file_name = name.trimmed();
  refuse_lamda_file();
  recio::open_unit(data_unit, name.view(), recio::Status::old);
  read_level_count();
  read_levels();
  skip_transitions_header();
  read_transitions();
  recio::close_unit(data_unit);
}

}  // namespace linepop
