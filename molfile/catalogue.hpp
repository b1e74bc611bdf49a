// The reader of JPL/CDMS catalogue files: one 80-column card per line,
// (F13.4, F8.4, F8.4, I2, F10.4, I3, I7, I4, 6I2, 6I2), read by column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "molfile/model.hpp"
#include "molfile/molecule.hpp"
#include "molfile/partition_table.hpp"

namespace molfile {

struct CatalogueCard {
  double freq_mhz = 0;  // MHz (a card in cm^-1, ERR < 0, is converted)
  double err_mhz = 0;   // MHz, as FREQ
  double lgint = 0;     // log10 integrated intensity at 300 K, nm^2 MHz
  int dr = 0;
  double elo_cm = 0;    // lower-state energy, cm^-1
  int gup = 0;          // upper-state degeneracy
  int tag = 0;          // as written: negative for a laboratory frequency
  int qnfmt = 0;
  std::string label;    // "2,1,1 - 1,1,0": the quantum numbers used (QNFMT % 10 of each)
  int line = 0;         // 1-based line of the file
};

struct Catalogue {
  int tag = 0;  // the species tag (absolute value), one per file
  std::vector<CatalogueCard> cards;
};

// Whether `text` starts the way a catalogue file does: its first non-blank
// line is a card whose FREQ, ERR, LGINT, ELO, GUP and TAG columns read.
bool looks_like_catalogue(std::string_view text);

// Reads the cards in `text`.  Blank lines are passed over; CR LF, trailing
// blanks, short cards with blank trailing columns and a missing final line
// end are taken.  Refused (with the line): a FREQ, LGINT, ELO, GUP or
// QNFMT that cannot be read, a non-positive frequency or GUP, a non-finite
// value, tags of more than one species, no card at all.  Never throws but
// for bad_alloc.
bool read_catalogue(std::string_view text, Catalogue& out, ReadError& err);

// The model of a catalogue with the partition-function table of its
// species: A from the intensity at 300 K (Q(300) from the table,
// interpolated where it has no 300 K row), energies in K with the exact
// h c / k, frequencies as measured.  Returns false with `err` set when an
// A cannot be formed (not finite, or 0 from a finite intensity).
bool catalogue_model(const Catalogue& cat, const PartitionTable& table, Model& out, ReadError& err);

}  // namespace molfile
