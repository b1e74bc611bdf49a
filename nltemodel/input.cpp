/*
 * Loads the molecule of a run and reports any failure as a status with a message, not by ending
 * the program. The text is read whole, its kind is recognised, and only then is it parsed, so that
 * a file of another kind gets a message that names the reason instead of a parse error. The model
 * is built last, from a molecule that has collision partners.
 */
#include "nltemodel/input.hpp"

#include <unistd.h>

#include "molfile/catalogue.hpp"
#include "molfile/file_kind.hpp"
#include "molfile/lamda.hpp"
#include "molfile/read_file.hpp"

namespace nltemodel {

namespace {

// Control characters become '?', so that a file name cannot break the message line. The cast keeps
// bytes of 0x80 and above, as in UTF-8 names, from counting as negative and being replaced.
std::string shown(const std::string& name) {
  if (name == "-") return "(standard input)";
  std::string s = name;
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

// A line of 0 means that the message concerns the whole file, and no number is written.
std::string located(const std::string& path, int line, const std::string& what) {
  return line > 0 ? shown(path) + ":" + std::to_string(line) + ": " + what
                  : shown(path) + ": " + what;
}

}  // namespace

Input read_input(const std::string& path) {
  Input in;
  std::string text;
  molfile::ReadError err;
  const bool read = path == "-" ? molfile::read_descriptor(STDIN_FILENO, text, err)
                                : molfile::read_file(path, text, err);
  if (!read) {
    in.status = InputStatus::unreadable;
    in.message = located(path, 0, err.what);
    return in;
  }
  // Moves in out, so a call has to be the last use of it, as in the return statements below.
  const auto refuse = [&](int line, const std::string& what) {
    in.status = InputStatus::refused;
    in.message = located(path, line, what);
    return std::move(in);
  };
  if (!molfile::looks_like_lamda(text)) {
    if (molfile::looks_like_catalogue(text))
      return refuse(0, "a catalogue file has no collision rates; ltemodel models its lines in LTE");
    return refuse(0, "not a LAMDA file with collision rates (a transition data file?); ltemodel "
                     "models its lines in LTE");
  }
  molfile::ReadWarnings warnings;
  if (!molfile::read_lamda_with_collisions(text, in.molecule, err, &warnings))
    return refuse(err.line, err.what);
  if (in.molecule.partners.empty())
    return refuse(0, "the file has no collision rates; ltemodel models its lines in LTE");
  for (const molfile::ReadWarning& w : warnings)
    in.warnings.push_back(located(path, w.line, w.what));
  in.model = molfile::model_from_molecule(in.molecule, molfile::FileKind::lamda);
  return in;
}

}  // namespace nltemodel
