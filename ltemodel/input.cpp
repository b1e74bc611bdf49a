#include "ltemodel/input.hpp"

#include <cmath>
#include <cstddef>

#include "molfile/data_file.hpp"
#include "molfile/file_kind.hpp"
#include "molfile/data_file_values.hpp"
#include "molfile/lamda.hpp"
#include "molfile/read_file.hpp"

namespace ltemodel {

namespace {

std::string located(const std::string& path, int line, const std::string& what) {
  return line > 0 ? path + ":" + std::to_string(line) + ": " + what : path + ": " + what;
}

// What the model needs beyond what the readers check.
bool check_lines(const std::string& path, const molfile::Molecule& mol, std::string& message) {
  const auto levels = static_cast<int>(mol.levels.size());
  for (const molfile::Line& line : mol.lines) {
    if (line.upper < 1 || line.upper > levels || line.lower < 1 || line.lower > levels) {
      message = located(path, line.line, "the line names a level that does not exist");
      return false;
    }
    const double eu = mol.levels[static_cast<std::size_t>(line.upper - 1)].energy_k;
    const double el = mol.levels[static_cast<std::size_t>(line.lower - 1)].energy_k;
    if (!(eu > el)) {
      message = located(path, line.line, "the upper level does not lie above the lower level");
      return false;
    }
    if (!(line.a >= 0.0) || !std::isfinite(line.a)) {
      message = located(path, line.line, "the A coefficient is negative");
      return false;
    }
  }
  return true;
}

}  // namespace

bool load_molecule(const std::string& path, InputFormat format, molfile::Molecule& mol,
                   std::string& message) {
  std::string text;
  molfile::ReadError err;
  if (!molfile::read_file(path, text, err)) {
    message = path + ": " + err.what;
    return false;
  }
  if (format == InputFormat::detect)
    format = molfile::looks_like_lamda(text) ? InputFormat::lamda : InputFormat::data;
  const bool ok = format == InputFormat::lamda ? molfile::read_lamda(text, mol, err)
                                               : molfile::read_data_file(text, mol, err);
  if (!ok) {
    message = located(path, err.line, err.what);
    return false;
  }
  return check_lines(path, mol, message);
}

}  // namespace ltemodel
