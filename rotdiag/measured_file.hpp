// The measured lines: a CSV file with a header row.
//
// Columns are found by their names in the header (any order; others are
// passed over):
//   label             the line as the molecule's file labels it ("2 - 1")
//   upper, lower      or its upper and lower level numbers
//   freq_ghz          or its frequency, matched to the nearest line
//   fmin_ghz,fmax_ghz or a window of frequencies: the group of lines in it
//   vmin_kms,vmax_kms or a window of velocities (radio convention) about
//                     rest_ghz, or --rest where the row gives none
//   rest_ghz          the rest frequency of a window's velocity axis
//   w_kkms            integrated intensity, K km/s (required)
//   sigma_kkms        its 1 sigma (optional)
// A row that fills a window's columns is a window (its label, if any,
// only names it); any other names its line by the first of label, upper
// and lower, freq_ghz that it fills.  The file is read by the programs' one CSV rule
// (cmdline/csv_reader.hpp): a byte-order mark, '#' comments, quoted
// fields; a number that is empty or NaN is blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "molfile/model.hpp"
#include "molfile/molecule.hpp"
#include "rotdiag/problem.hpp"

namespace rotdiag {

// What a window row needs beyond the file.
struct WindowSettings {
  double rest_ghz = 0;   // --rest: the rest frequency of velocity windows; 0: none
  double width_kms = 0;  // the lines' FWHM; 0: not known (each line wholly in or out)
};

struct MeasuredFile {
  std::vector<Measurement> lines;  // in the file's order
  bool with_sigma = false;         // every line has sigma_kkms
  // Rows passed over, to be told: the row's line number and why.
  std::vector<molfile::ReadError> notes;
};

// Reads `text` against `model`.  Rows whose w_kkms is blank are passed
// over with a note.  Refused (false, `err` naming the line and what is
// wrong): a header without w_kkms or without a way to name lines; a row
// with more or fewer fields than the header, naming no line or one the
// model lacks or one that is measured already, an unreadable or infinite
// value, a sigma_kkms of 0 or below; a sigma_kkms blank in some rows and
// given in others; a W of 0 or below without sigma_kkms; no line measured
// at all.  A window is refused when its edges are not in order, when no
// line of the model (with A > 0) has its centre in it, when it overlaps
// another row's window, or holds a line that another row names: that W
// would be counted twice.  Never throws but for bad_alloc.
bool read_measured(std::string_view text, const molfile::Model& model, double match_mhz,
                   MeasuredFile& out, molfile::ReadError& err,
                   const WindowSettings& windows = {});

}  // namespace rotdiag
