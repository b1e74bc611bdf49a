#include "ltemodel/selection.hpp"

#include <algorithm>

#include "molfile/numbers.hpp"

namespace ltemodel {

namespace {

// The text without blanks, so that "2-1", "2 - 1" and " 2 -1" agree.
std::string without_blanks(const std::string& s) {
  std::string out;
  for (const char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// UPPER-LOWER level numbers.
bool level_pair(const std::string& text, int& upper, int& lower) {
  const std::string s = without_blanks(text);
  const std::size_t dash = s.find('-');
  if (dash == std::string::npos || dash == 0) return false;
  return molfile::parse_int(s.substr(0, dash), upper) == molfile::NumberError::none &&
         molfile::parse_int(s.substr(dash + 1), lower) == molfile::NumberError::none;
}

bool matches(const molfile::ModelLine& line, const std::string& select) {
  if (without_blanks(line.label) == without_blanks(select)) return true;
  int upper = 0, lower = 0;
  return line.upper > 0 && level_pair(select, upper, lower) && line.upper == upper &&
         line.lower == lower;
}

}  // namespace

bool select_lines(const molfile::Model& model, const Options& options,
                  std::vector<std::size_t>& chosen, std::string& error) {
  chosen.clear();
  std::vector<bool> keep(model.lines.size(), options.lines.empty());
  for (const std::string& select : options.lines) {
    bool found = false;
    for (std::size_t i = 0; i < model.lines.size(); ++i)
      if (matches(model.lines[i], select)) keep[i] = found = true;
    if (!found) {
      error = "--line \"" + select + "\" matches no line of the file";
      return false;
    }
  }
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    const double ghz = model.lines[i].freq_hz / 1e9;
    if (options.fmin_ghz && ghz < *options.fmin_ghz) keep[i] = false;
    if (options.fmax_ghz && ghz > *options.fmax_ghz) keep[i] = false;
    if (keep[i]) chosen.push_back(i);
  }
  if (chosen.empty() && !model.lines.empty()) {
    error = "no line of the file lies in the chosen band";
    if (options.fmin_ghz || options.fmax_ghz) return false;
    error = "no line was chosen";
    return false;
  }
  return true;
}

}  // namespace ltemodel
