#include "molconv/data_file_writer.hpp"

#include <climits>
#include <cmath>
#include <cstddef>

#include "molfile/utf8_prefix.hpp"
#include "recio/record_io.hpp"

namespace molconv {

namespace {

// A text for a record: characters that would break the line, or do not
// print, become '?'.
std::string printable(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

// A weight that is a whole number is written as one, as rotlad writes a
// degeneracy; linepop reads either form as the same value.
recio::ListItem weight_item(double w) {
  if (w == std::floor(w) && w <= INT_MAX) return recio::ListItem(static_cast<int>(w));
  return recio::ListItem(w);
}

}  // namespace

std::string label_record(const molfile::Level& level, int source_number) {
  if (level.label.empty()) return std::to_string(source_number);
  return std::string(molfile::utf8_prefix(level.label, label_length));
}

void write_data_file(int unit, const Selection& s, std::string_view source) {
  using recio::write_list;
  const molfile::Molecule& mol = s.kept;
  const int nlev = static_cast<int>(mol.levels.size());

  std::string title = " ";
  title += printable(mol.name);
  title += " (LAMDA file ";
  title += printable(source);
  title += ")  Number of levels: ";
  write_list(unit, {std::string_view(title)});
  write_list(unit, {nlev});

  write_list(unit, {" Level labels: "});
  for (int i = 0; i < nlev; ++i) {
    const auto k = static_cast<std::size_t>(i);
    recio::write_text(unit, label_record(mol.levels[k], s.source_number[k]));
  }

  write_list(unit, {" Level  Energy (K)   degeneracy : "});
  for (int i = 0; i < nlev; ++i) {
    const molfile::Level& level = mol.levels[static_cast<std::size_t>(i)];
    write_list(unit, {i + 1, "  ", level.energy_k, "  ", weight_item(level.weight)});
  }

  write_list(unit, {" Upper  Lower  A (s-1)  Freq (GHz) "});
  for (const molfile::Line& line : mol.lines) {
    if (line.freq_ghz)
      write_list(unit, {line.upper, "   ", line.lower, "   ", line.a, *line.freq_ghz});
    else
      write_list(unit, {line.upper, "   ", line.lower, "   ", line.a});
  }
}

}  // namespace molconv
