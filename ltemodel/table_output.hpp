// The readable output: for each temperature a head (file, Tex, Tbg, N,
// line width, Q) and a table of fixed-width columns with their units.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ltemodel/line_row.hpp"
#include "ltemodel/record_sink.hpp"

namespace ltemodel {

struct RunDescription {
  std::string file;               // as given on the command line
  double background_k = 0;        // Tbg
  bool with_column = false;       // -N given
  double width_kms = 1.0;         // FWHM
};

class TableWriter {
 public:
  TableWriter(RunDescription run, const std::vector<const molfile::ModelLine*>& lines,
              RecordSink& sink);

  // --partition: the head, then one row per call.
  void partition_head();
  void partition_row(double tex, double q);

  // One block per temperature and column density: its head and headings,
  // then one row per line.  Blocks after the first are set apart by an
  // empty line.
  void begin_block(double tex, std::optional<double> column, double q);
  void line_row(const LineRow& line);

 private:
  RunDescription run_;
  std::size_t label_width_ = 4;
  std::size_t freq_width_ = 12;  // the frequency column: wider where the digits need it
  bool first_block_ = true;
  RecordSink& sink_;
  std::string row_;
};

}  // namespace ltemodel
