/*
 * Turns a molecule file of one of three kinds into a single Model, or into a status with a message
 * ready to show. load_model reads the whole text, settles its format, then takes one of two paths:
 * LAMDA and data files pass through a Molecule and model_from_molecule, while a catalogue needs
 * its cards and then a partition table, in that order. The helpers put file and line in front of
 * each message and drop transitions that a data file repeats.
 */
#include "molfile/load_model.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "molfile/catalogue.hpp"
#include "molfile/data_file.hpp"
#include "molfile/file_kind.hpp"
#include "molfile/frequency_digits.hpp"
#include "molfile/lamda.hpp"
#include "molfile/partition_table.hpp"
#include "molfile/read_file.hpp"

namespace molfile {

namespace {

// The file name as a message shows it: control characters become '?', so
// that the message stays one line.
std::string shown(const std::string& name) {
  if (name == "-") return "(standard input)";
  std::string s = name;
  // The cast matters where char is signed: a byte of 0x80 or above would be negative there, hence
  // below 0x20, and the non-ASCII letters of a UTF-8 name would turn into '?'.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

// A line of 0 means that none applies, and the message then carries the file name alone: "co.dat:
// what" instead of "co.dat:12: what".
std::string located(const std::string& path, int line, const std::string& what) {
  return line > 0 ? shown(path) + ":" + std::to_string(line) + ": " + what
                  : shown(path) + ": " + what;
}

LoadResult failed(LoadStatus status, std::string message) {
  LoadResult r;
  r.status = status;
  r.message = std::move(message);
  return r;
}


// A transition written twice in a data file (linepop reads both) would
// count twice in every sum over lines: the later ones are left out, each
// with a warning naming both lines.
void drop_repeated_transitions(const std::string& path, Model& model,
                               std::vector<std::string>& warnings) {
  // Positions are sorted, not the lines themselves, so that the lines kept stay in file order. The
  // sort is stable, which puts the earliest line of equal pairs first. With (3,1), (2,1), (3,1)
  // the order becomes 1, 0, 2 and only position 2 is marked.
  std::vector<std::size_t> order(model.lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto key = [&](std::size_t i) {
    return std::pair(model.lines[i].upper, model.lines[i].lower);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<bool> repeated(model.lines.size(), false);
  bool any = false;
  for (std::size_t k = 1; k < order.size(); ++k) {
    // Walks back to the start of the run of equal pairs, so that a third copy is reported against
    // the line that is kept, not against the second copy. Where the pair before differs, the walk
    // does not move and the test below passes over k.
    std::size_t first = k - 1;
    while (first > 0 && key(order[first - 1]) == key(order[k])) --first;
    if (key(order[first]) != key(order[k])) continue;
    const ModelLine& a = model.lines[order[first]];
    const ModelLine& b = model.lines[order[k]];
    repeated[order[k]] = true;
    any = true;
    warnings.push_back(located(path, b.source_line,
                               "the transition " + std::to_string(b.upper) + " -> " +
                                   std::to_string(b.lower) + " is written twice (lines " +
                                   std::to_string(a.source_line) + " and " +
                                   std::to_string(b.source_line) + "); the second is left out"));
  }
  if (!any) return;
  std::vector<ModelLine> kept;
  kept.reserve(model.lines.size());
  for (std::size_t i = 0; i < model.lines.size(); ++i)
    if (!repeated[i]) kept.push_back(std::move(model.lines[i]));
  model.lines = std::move(kept);
}

}  // namespace

// LoadStatus::unreadable also covers a partition table given for a file that is no catalogue, or
// lacking for one that is.
LoadResult load_model(const std::string& path, Format format,
                      const std::optional<std::string>& table_path, Model& model) {
  // Standard input can be consumed only once: the first read would leave nothing for the second.
  if (path == "-" && table_path && *table_path == "-")
    return failed(LoadStatus::unreadable,
                  located(path, 0,
                          "the input and the partition table cannot both be read from standard "
                          "input"));
  std::string text;
  ReadError err;
  const bool read = path == "-" ? read_descriptor(STDIN_FILENO, text, err)
                                : read_file(path, text, err);
  if (!read) return failed(LoadStatus::unreadable, located(path, 0, err.what));
  // The data format is the fallback, so a text that neither test recognises is judged by
  // read_data_file, and any refusal comes in its words.
  if (format == Format::detect) {
    if (looks_like_lamda(text))
      format = Format::lamda;
    else if (looks_like_catalogue(text))
      format = Format::catalogue;
    else
      format = Format::data;
  }

  LoadResult result;
  if (format != Format::catalogue) {
    if (table_path)
      return failed(LoadStatus::unreadable,
                    located(path, 0,
                            "a partition table is taken only with a catalogue file; this one "
                            "has its levels"));
    Molecule mol;
    const bool ok = format == Format::lamda ? read_lamda(text, mol, err)
                                            : read_data_file(text, mol, err);
    if (!ok) return failed(LoadStatus::refused, located(path, err.line, err.what));
    model = model_from_molecule(mol, format == Format::lamda ? FileKind::lamda : FileKind::data);
    // The text is needed again because a Molecule holds a frequency as a double, without the
    // digits it was written with.
    note_frequency_decimals(text, model);
    // read_lamda refuses a repeated transition itself, so only a data file can bring one this far.
    if (format == Format::data) drop_repeated_transitions(path, model, result.warnings);
    return result;
  }

  // The cards are read first: a file that is no catalogue is said to be
  // so before its partition table is asked for.
  Catalogue cat;
  // Held apart until the model is made: a failure further on returns its message without them.
  ReadWarnings card_warnings;
  if (!read_catalogue(text, cat, err, &card_warnings))
    return failed(LoadStatus::refused, located(path, err.line, err.what));
  // The text is given back before the model takes as much again.
  std::string().swap(text);
  if (!table_path)
    return failed(LoadStatus::unreadable,
                  located(path, 0,
                          "a catalogue file needs the partition function of its species "
                          "(--partition-table)"));
  std::string table_text;
  const bool table_read = *table_path == "-" ? read_descriptor(STDIN_FILENO, table_text, err)
                                             : read_file(*table_path, table_text, err);
  if (!table_read) return failed(LoadStatus::unreadable, located(*table_path, 0, err.what));
  PartitionTable table;
  // The tag from the cards selects the species, so they must be read before this. A fault found
  // here is located in the table's file, one from catalogue_model in the catalogue.
  if (!read_partition_table(table_text, cat.tag, table, err))
    return failed(LoadStatus::refused, located(*table_path, err.line, err.what));
  if (!catalogue_model(cat, table, model, err))
    return failed(LoadStatus::refused, located(path, err.line, err.what));
  for (const ReadWarning& w : card_warnings) result.warnings.push_back(located(path, w.line, w.what));
  return result;
}

}  // namespace molfile
