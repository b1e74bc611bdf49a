#include "rotdiag/line_match.hpp"

#include <cmath>
#include <vector>

#include "cmdline/number_text.hpp"

namespace rotdiag {

namespace {

std::string without_blanks(std::string_view s) {
  std::string out;
  for (const char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v);
  return s;
}

std::string quoted(std::string_view s) {
  std::string out(1, '"');
  out.append(s);
  out += '"';
  return out;
}

}  // namespace

bool find_by_label(const molfile::Model& model, std::string_view label, std::size_t& index,
                   std::string& what) {
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    if (model.lines[i].label == label) {
      index = i;
      return true;
    }
  }
  const std::string key = without_blanks(label);
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < model.lines.size(); ++i)
    if (without_blanks(model.lines[i].label) == key) found.push_back(i);
  if (found.size() == 1) {
    index = found.front();
    return true;
  }
  if (found.empty())
    what = "no line of the molecule is labelled " + quoted(label);
  else
    what = "the label " + quoted(label) + " fits more than one line (" +
           quoted(model.lines[found[0]].label) + ", " + quoted(model.lines[found[1]].label) +
           "): write it as the molecule's file does";
  return false;
}

bool find_by_levels(const molfile::Model& model, int upper, int lower, std::size_t& index,
                    std::string& what) {
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    if (model.lines[i].upper == upper && model.lines[i].lower == lower && upper > 0) {
      index = i;
      return true;
    }
  }
  if (model.kind == molfile::FileKind::catalogue)
    what = "a catalogue's lines have no level numbers: name the line by label or freq_ghz";
  else
    what = "no line of the molecule goes from level " + std::to_string(upper) + " to level " +
           std::to_string(lower);
  return false;
}

bool find_by_frequency(const molfile::Model& model, double freq_ghz, double match_mhz,
                       std::size_t& index, std::string& what) {
  const double freq_hz = freq_ghz * 1e9;
  const double tolerance_hz = match_mhz * 1e6;
  std::vector<std::size_t> within;
  std::size_t nearest = model.lines.size();
  double nearest_hz = 0.0;
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    const double d = std::fabs(model.lines[i].freq_hz - freq_hz);
    if (d <= tolerance_hz) within.push_back(i);
    if (nearest == model.lines.size() || d < nearest_hz) {
      nearest = i;
      nearest_hz = d;
    }
  }
  if (within.size() == 1) {
    index = within.front();
    return true;
  }
  if (within.empty()) {
    what = "no line of the molecule lies within " + shortest(match_mhz) + " MHz of " +
           shortest(freq_ghz) + " GHz";
    if (nearest < model.lines.size())
      what += " (the nearest, " + quoted(model.lines[nearest].label) + ", is at " +
              shortest(model.lines[nearest].freq_hz / 1e9) + " GHz)";
  } else {
    what = "more than one line lies within " + shortest(match_mhz) + " MHz of " +
           shortest(freq_ghz) + " GHz (" + quoted(model.lines[within[0]].label) + " and " +
           quoted(model.lines[within[1]].label) + "): name it by label, or narrow --match";
  }
  return false;
}

}  // namespace rotdiag
