#include "molfile/load_model.hpp"

#include <unistd.h>

#include "molfile/catalogue.hpp"
#include "molfile/data_file.hpp"
#include "molfile/file_kind.hpp"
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
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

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

}  // namespace

LoadResult load_model(const std::string& path, Format format,
                      const std::optional<std::string>& table_path, Model& model) {
  std::string text;
  ReadError err;
  const bool read = path == "-" ? read_descriptor(STDIN_FILENO, text, err)
                                : read_file(path, text, err);
  if (!read) return failed(LoadStatus::unreadable, located(path, 0, err.what));
  if (format == Format::detect) {
    if (looks_like_lamda(text))
      format = Format::lamda;
    else if (looks_like_catalogue(text))
      format = Format::catalogue;
    else
      format = Format::data;
  }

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
    return {};
  }

  if (!table_path)
    return failed(LoadStatus::unreadable,
                  located(path, 0,
                          "a catalogue file needs the partition function of its species "
                          "(--partition-table)"));
  Catalogue cat;
  if (!read_catalogue(text, cat, err))
    return failed(LoadStatus::refused, located(path, err.line, err.what));
  std::string table_text;
  if (!read_file(*table_path, table_text, err))
    return failed(LoadStatus::unreadable, located(*table_path, 0, err.what));
  PartitionTable table;
  if (!read_partition_table(table_text, cat.tag, table, err))
    return failed(LoadStatus::refused, located(*table_path, err.line, err.what));
  if (!catalogue_model(cat, table, model, err))
    return failed(LoadStatus::refused, located(path, err.line, err.what));
  return {};
}

}  // namespace molfile
