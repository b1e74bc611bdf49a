// nltemodel's outputs: CSV rows or readable blocks, one per model, and the
// levels' populations.
#pragma once

#include <string>
#include <vector>

#include "molfile/molecule.hpp"
#include "molfile/model.hpp"
#include "nltemodel/model_result.hpp"
#include "nltemodel/options.hpp"

namespace nltemodel {

struct RunShape {
  const Options* options = nullptr;
  const molfile::Model* model = nullptr;
  const molfile::Molecule* molecule = nullptr;      // for the level labels
  std::vector<const molfile::ModelLine*> lines;     // the chosen lines, in file order
};

// The CSV head, and the rows of one model appended to `out`, each ending
// in a newline.
std::string csv_header(const RunShape& run);
void append_csv_rows(std::string& out, const RunShape& run, const ModelResult& model);

// The levels' CSV (--levels --csv).
std::string levels_csv_header(const RunShape& run);
void append_levels_csv_rows(std::string& out, const RunShape& run, const ModelResult& model);

// The readable block of one model (and its levels with --levels);
// `first` leaves out the empty line that sets blocks apart.
void append_table_block(std::string& out, const RunShape& run, const ModelResult& model,
                        bool first);

// "Tkin = 20 K, n(H2) = 1e4 cm-3, N = 1e15 cm-2": a model, named.
std::string model_name(const RunShape& run, const ModelResult& model);

// The CSV column of partner `id`: "h2", "ph2", "oh2", "e", "h", "he", "hplus".
const char* partner_column(int id);

}  // namespace nltemodel
