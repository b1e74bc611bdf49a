#include "ltemodel/selection.hpp"

#include <algorithm>
#include <string_view>

#include "molfile/numbers.hpp"

namespace ltemodel {

namespace {

// The text without blanks, so that "2-1", "2 - 1" and " 2 -1" agree.
std::string without_blanks(std::string_view s) {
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

// The lines `select` names, in order of precedence: the label exactly as
// printed ("2 - 1"); else UPPER-LOWER level numbers ("3-2"); else the
// label with blanks ignored ("2-1" for "2 - 1").  A LAMDA file's CO has
// the label "2 - 1" on levels 3 and 2, so "2 - 1" and "3-2" name the same
// line.
std::vector<std::size_t> named(const molfile::Model& model, const std::string& select) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < model.lines.size(); ++i)
    if (model.lines[i].label == select) found.push_back(i);
  if (!found.empty()) return found;
  int upper = 0, lower = 0;
  if (level_pair(select, upper, lower))
    for (std::size_t i = 0; i < model.lines.size(); ++i)
      if (model.lines[i].upper == upper && model.lines[i].lower == lower) found.push_back(i);
  if (!found.empty()) return found;
  const std::string bare = without_blanks(select);
  for (std::size_t i = 0; i < model.lines.size(); ++i)
    if (without_blanks(model.lines[i].label) == bare) found.push_back(i);
  return found;
}

}  // namespace

bool select_lines(const molfile::Model& model, const Options& options,
                  std::vector<std::size_t>& chosen, std::string& error) {
  chosen.clear();
  std::vector<bool> keep(model.lines.size(), options.lines.empty());
  for (const std::string& select : options.lines) {
    const std::vector<std::size_t> found = named(model, select);
    for (const std::size_t i : found) keep[i] = true;
    if (found.empty()) {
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
