// The reader of JPL/CDMS catalogue files: one 80-column card per line,
// (F13.4, F8.4, F8.4, I2, F10.4, I3, I7, I4, 6I2, 6I2), read by column.
//
//   columns  field  meaning
//   1-13     FREQ   frequency, MHz (cm^-1 when ERR < 0)
//   14-21    ERR    its uncertainty, in the unit of FREQ
//   22-29    LGINT  log10 of the integrated intensity at 300 K, nm^2 MHz
//   30-31    DR     degrees of freedom of the rotational partition function
//   32-41    ELO    lower-state energy, cm^-1
//   42-44    GUP    upper-state degeneracy
//   45-51    TAG    species tag; negative for a laboratory frequency
//   52-55    QNFMT  quantum-number coding; its last digit is how many
//                   quantum numbers each state has (1 to 6)
//   56-67    QN'    upper state, six two-column fields
//   68-79    QN"    lower state, six two-column fields
//
// Each field is the text in its columns, blanks trimmed, so that fields
// that touch ("2.8510-18.6204") read apart.  GUP and the quantum numbers
// may hold a letter for their leading digits (molfile/letter_code.hpp).
// Numbers are read by recio's parse_real and parse_int; a card in its
// common form (plain decimals in full columns) is read in one pass over
// its columns, to the same correctly rounded values.
#pragma once

#include <cstddef>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "molfile/model.hpp"
#include "molfile/molecule.hpp"
#include "molfile/partition_table.hpp"
#include "molfile/read_warning.hpp"
#include "physics/constants.hpp"

namespace molfile {

// A card's quantum numbers as a label, "2,1,1 - 1,1,0", held in the card
// itself (a catalogue of 10^6 cards makes no allocation for them).  Each
// number comes from two columns: at most four characters ("-269" is "z9"),
// so two states of six numbers and their separators take at most
// 2 * (6 * 4 + 5) + 3 = 61 characters.
class CardLabel {
 public:
  static constexpr std::size_t capacity = 63;

  CardLabel() = default;

  // The first `n` characters of `buffer`, n at most `capacity`: the whole
  // buffer is copied, a fixed size, which is quicker than `n` characters.
  template <std::size_t N>
  void assign(const char (&buffer)[N], std::size_t n) noexcept {
    static_assert(N >= capacity);
    std::memcpy(text_, buffer, capacity);
    size_ = static_cast<unsigned char>(n);
  }

  std::string_view view() const noexcept { return {text_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  friend bool operator==(const CardLabel& a, const CardLabel& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const CardLabel& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  char text_[capacity]{};
  unsigned char size_ = 0;
};

struct CatalogueCard {
  double freq_mhz = 0;  // MHz (a card in cm^-1, ERR < 0, is converted)
  double err_mhz = 0;   // MHz, as FREQ (0 or above)
  double lgint = 0;     // log10 integrated intensity at 300 K, nm^2 MHz
  double elo_cm = 0;    // lower-state energy, cm^-1
  CardLabel label;      // "2,1,1 - 1,1,0": the quantum numbers used (QNFMT % 10 of each)
  int dr = 0;
  int gup = 0;          // upper-state degeneracy
  int tag = 0;          // as written: negative for a laboratory frequency
  int qnfmt = 0;
  int line = 0;         // 1-based line of the file
  int freq_decimals = 0;  // decimals of FREQ as written (in MHz, or in cm^-1)
  bool freq_in_wavenumbers = false;  // FREQ and ERR were written in cm^-1 (ERR < 0)
};

struct Catalogue {
  int tag = 0;  // the species tag (absolute value), one per file
  std::vector<CatalogueCard> cards;
};

// The temperature of a catalogue's intensities, K.
inline constexpr double catalogue_temperature = 300.0;

// A from the intensity (catalogue_model): with the frequency in MHz and
// the intensity in nm^2 MHz, A = 10^LGINT nu^2 Q(300) / (g_u (e^(-E_l/kT)
// - e^(-E_u/kT))) times 8 pi 1e4 / c^2 (c in cm/s, exact) =
// 2.796394594e-16: 8 pi nu^2 / c^2 in cgs units, with nu^2 in MHz^2 (1e12)
// and the intensity in cm^2 Hz (1e-14 cm^2 per nm^2, 1e6 Hz per MHz).
inline constexpr double catalogue_a_factor =
    8.0 * std::numbers::pi * 1e4 / (phys::si::light_speed * phys::si::light_speed);

// Whether `text` starts the way a catalogue file does: its first non-blank
// line is a card whose FREQ, ERR, LGINT, ELO, GUP and TAG columns read.
bool looks_like_catalogue(std::string_view text);

// Reads the cards in `text`.  A JPL query output's header line before
// the cards and the note it may end with are passed over, each with a
// warning; a CDMS search-form page (molfile/query_output.hpp) is refused
// as one.  ERR's sign (std::signbit, "-0.0000" too) marks a card in
// cm^-1.  A quantum number QNFMT asks for that is blank stays blank in the
// label (one warning for the file), unless the card is wider than 80
// columns and its width shows a layout in which it is written (each state
// in (width - 55) / 2 columns).  Also refused: a line starting with '#', a
// negative ELO, a card repeating another's frequency and quantum numbers
// (both lines named).  Blank lines are passed over; CR LF, trailing
// blanks, short cards with blank trailing columns (a blank field reads as
// 0, as in Fortran, except FREQ, LGINT, ELO, GUP, TAG and QNFMT) and a
// missing final line end are taken; columns beyond the 80th are not
// looked at.  Refused (with the line): a FREQ, ERR, LGINT, DR, ELO, GUP,
// TAG, QNFMT or used quantum number that cannot be read, a QNFMT whose
// last digit is not 1 to 6, a non-positive frequency or GUP, a non-finite
// value, tags of more than one species, no card at all (line 0).  On a
// refusal `out` is left empty.  Never throws but for bad_alloc.
bool read_catalogue(std::string_view text, Catalogue& out, ReadError& err,
                    ReadWarnings* warnings = nullptr);

// The model of a catalogue with the partition-function table of its
// species (FileKind::catalogue, no levels, the table as the source of
// Q(T), named "tag N"): per card, the frequency as measured, energies in
// K with the exact h c / k (E_u = ELO + nu / c), g_u, the label, and A
// from the intensity at 300 K with Q(300) from the table (interpolated
// where it has no 300 K row).  Returns false with `err` set (the card's
// line) when an A cannot be formed (not finite, or 0 from a finite
// intensity), or the table holds no row.
bool catalogue_model(const Catalogue& cat, const PartitionTable& table, Model& out, ReadError& err);

}  // namespace molfile
