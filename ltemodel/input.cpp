/*
 * Loads a molecule in two steps that fail differently: the file is read whole into a string, then
 * one of two readers parses that text. Failure of the first step gives unreadable, of the second
 * refused, and either way the file name is put before the reason.
 */
#include "ltemodel/input.hpp"

#include "molfile/data_file.hpp"
#include "molfile/file_kind.hpp"
#include "molfile/lamda.hpp"
#include "molfile/read_file.hpp"

namespace ltemodel {

namespace {

// The file name as a message shows it: control characters become '?', so
// that the message stays one line.
std::string shown(const std::string& name) {
  std::string s = name;
  // Without the cast, bytes above 0x7f would be negative where char is signed, and a UTF-8 name
  // would turn into question marks.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

std::string located(const std::string& path, int line, const std::string& what) {
  return line > 0 ? shown(path) + ":" + std::to_string(line) + ": " + what
                  : shown(path) + ": " + what;
}

}  // namespace

LoadResult load_molecule(const std::string& path, InputFormat format, molfile::Molecule& mol,
                         std::string& message) {
  std::string text;
  molfile::ReadError err;
  if (!molfile::read_file(path, text, err)) {
    message = located(path, 0, err.what);
    return LoadResult::unreadable;
  }
  // Text that does not look like LAMDA goes to the data file reader, whose message the user then
  // sees.
  if (format == InputFormat::detect)
    format = molfile::looks_like_lamda(text) ? InputFormat::lamda : InputFormat::data;
  const bool ok = format == InputFormat::lamda ? molfile::read_lamda(text, mol, err)
                                               : molfile::read_data_file(text, mol, err);
  if (!ok) {
    message = located(path, err.line, err.what);
    return LoadResult::refused;
  }
  return LoadResult::loaded;
}

}  // namespace ltemodel
