// The spectrum tables of linepop: the energy levels and radiative
// transitions of one molecule, loaded from a transition data file by
// getspec and read by the analysis.  All tables are statically sized and
// indexed from 1.
#pragma once

#include <array>
#include <cstddef>

#include "config/build_config.hpp"
#include "recio/record_io.hpp"
#include "recio/text.hpp"

#ifndef LINEPOP_MAXLEV
#error "config/build_config.hpp must define LINEPOP_MAXLEV"
#endif

namespace linepop {

// Most energy levels a data file may hold.
inline constexpr int MAXLEV = LINEPOP_MAXLEV;
// Most transitions: one for every pair of levels.
inline constexpr int MAXTRANS = MAXLEV * (MAXLEV - 1) / 2;

static_assert(MAXLEV >= 2, "linepop needs room for at least two levels");

// Units of the run.
inline constexpr int data_unit = 1;    // the transition data file
inline constexpr int report_unit = 3;  // the report file

// A fixed array of N values indexed 1 .. N: a(1) is the first, a(N) the last.
template <typename T, int N>
class OneBased {
 public:
  static_assert(N >= 1);

  // An index outside 1 .. N is a broken contract: the run ends there.
  T& operator()(int i) {
    check(i);
    return v_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    check(i);
    return v_[static_cast<std::size_t>(i - 1)];
  }

  static constexpr int size() noexcept { return N; }

  void fill(const T& value) { v_.fill(value); }

 private:
  static void check(int i) {
    if (i < 1 || i > N) recio::internal_error("index %d of a table indexed 1 .. %d", i, N);
  }

  std::array<T, static_cast<std::size_t>(N)> v_{};
};

using LevelTable = OneBased<double, MAXLEV>;
using TransitionTable = OneBased<double, MAXTRANS>;

// The table block.  getspec is its only writer.
struct Spectrum {
  LevelTable energy;                        // level energy, K, as read
  LevelTable degen;                         // statistical weight, as read
  TransitionTable aeinst;                   // Einstein A, s-1 (read as a single)
  TransitionTable freq;                     // frequency, MHz (held as a single)
  TransitionTable delta_e;                  // transition energy, K (held as a single)
  OneBased<int, MAXTRANS> iup;              // number of the upper level
  OneBased<int, MAXTRANS> ilow;             // number of the lower level
  int ntrans = 0;                           // transitions loaded
  int nlev = 0;                             // levels loaded
  OneBased<recio::Text<10>, MAXLEV> label;  // level labels
};

extern Spectrum spectrum;

// Opens, reads, checks and closes the transition data file `name` (the
// answer as given, trailing blanks included) and fills `spectrum`.  A file
// that cannot be used is reported on standard output and the run stops
// here; a file with more transitions than fit is loaded up to the capacity
// with a warning.
void getspec(const recio::Text<80>& name);

}  // namespace linepop
