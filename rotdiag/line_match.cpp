/*
 * Resolves the name a measured row gives a line to a position in the model's lines. The LineIndex
 * constructor fills four look-up tables in one pass, and the finders query them; the overloads
 * that take a Model build an index for a single call. On success a finder sets index and returns
 * true, leaving what alone; on failure it puts a sentence in what, returns false and leaves index
 * alone. The index keeps a pointer to the model and positions in its lines, so the model must
 * outlive it with its lines unchanged.
 */
#include "rotdiag/line_match.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cmdline/number_text.hpp"

namespace rotdiag {

namespace {

// Applied both to the stored keys and to the label looked up, so the two sides agree on what a
// blank is: a space or a tab.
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

LineIndex::LineIndex(const molfile::Model& model) : model_(&model) {
  exact_.reserve(model.lines.size());
  blankless_.reserve(model.lines.size());
  frequencies_.reserve(model.lines.size());
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    const molfile::ModelLine& l = model.lines[i];
    // emplace leaves a key that is there already as it is, so the first of several lines with one
    // label wins.
    exact_.emplace(l.label, i);
    // The namespace is spelled out because the member function of the same name would hide the
    // free one here.
    std::vector<std::size_t>& same = blankless_[rotdiag::without_blanks(l.label)];
    // Two entries are enough to tell one match from several and to quote both in the message.
    if (same.size() < 2) same.push_back(i);
    if (l.upper > 0) levels_.emplace(std::make_pair(l.upper, l.lower), i);
    frequencies_.emplace_back(l.freq_hz, i);
  }
  // Pairs compare by frequency and then by position, so lines of equal frequency stay in the
  // model's order.
  std::sort(frequencies_.begin(), frequencies_.end());
}

// The pointer leads into the map and holds as long as the index lives; null means no match.
const std::size_t* LineIndex::exact(std::string_view label) const {
  const auto it = exact_.find(std::string(label));
  return it == exact_.end() ? nullptr : &it->second;
}

const std::vector<std::size_t>* LineIndex::without_blanks(const std::string& key) const {
  const auto it = blankless_.find(key);
  return it == blankless_.end() ? nullptr : &it->second;
}

const std::size_t* LineIndex::levels(int upper, int lower) const {
  const auto it = levels_.find({upper, lower});
  return it == levels_.end() ? nullptr : &it->second;
}

bool find_by_label(const molfile::Model& model, std::string_view label, std::size_t& index,
                   std::string& what) {
  // The temporary index lives until the call returns, and the position is copied out to index by
  // then.
  return find_by_label(LineIndex(model), label, index, what);
}

bool find_by_levels(const molfile::Model& model, int upper, int lower, std::size_t& index,
                    std::string& what) {
  return find_by_levels(LineIndex(model), upper, lower, index, what);
}

bool find_by_frequency(const molfile::Model& model, double freq_ghz, double match_mhz,
                       std::size_t& index, std::string& what) {
  return find_by_frequency(LineIndex(model), freq_ghz, match_mhz, index, what);
}

bool find_by_label(const LineIndex& lines, std::string_view label, std::size_t& index,
                   std::string& what) {
  const molfile::Model& model = lines.model();
  // An exact match goes first, so it settles labels that differ only in blanks. With "2 - 1" and
  // "2-1" both in the model, "2-1" finds the second, while "2 -1" fits both and is refused.
  if (const std::size_t* i = lines.exact(label)) {
    index = *i;
    return true;
  }
  const std::vector<std::size_t>* same = lines.without_blanks(without_blanks(label));
  const std::vector<std::size_t> found = same ? *same : std::vector<std::size_t>{};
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

bool find_by_levels(const LineIndex& lines, int upper, int lower, std::size_t& index,
                    std::string& what) {
  const molfile::Model& model = lines.model();
  // Level numbers below 1 are not looked up, in step with the constructor, which leaves such lines
  // out of the table.
  if (const std::size_t* i = upper > 0 ? lines.levels(upper, lower) : nullptr) {
    index = *i;
    return true;
  }
  if (model.kind == molfile::FileKind::catalogue)
    what = "a catalogue's lines have no level numbers: name the line by label or freq_ghz";
  else
    what = "no line of the molecule goes from level " + std::to_string(upper) + " to level " +
           std::to_string(lower);
  return false;
}

bool find_by_frequency(const LineIndex& lines, double freq_ghz, double match_mhz,
                       std::size_t& index, std::string& what) {
  const molfile::Model& model = lines.model();
  const double freq_hz = freq_ghz * 1e9;
  const double tolerance_hz = match_mhz * 1e6;
  // The lines within the tolerance, in the model's order; and the nearest
  // (the first in the model's order among equally near ones), which lies
  // beside where freq_hz would go.
  const auto& sorted = lines.by_frequency();
  // Position 0 is the smallest second member, so the search lands on the first of the lines that
  // share a frequency. For 100 GHz and 5 MHz it starts at 99.995 GHz, and the loop below ends
  // after 100.005 GHz.
  const auto from = std::lower_bound(sorted.begin(), sorted.end(),
                                     std::make_pair(freq_hz - tolerance_hz, std::size_t{0}));
  std::vector<std::size_t> within;
  for (auto it = from; it != sorted.end() && it->first - freq_hz <= tolerance_hz; ++it)
    if (std::fabs(it->first - freq_hz) <= tolerance_hz) within.push_back(it->second);
  // Back from frequency order to the model's order, so that the message names the two that come
  // first in the model.
  std::sort(within.begin(), within.end());
  std::size_t nearest = model.lines.size();
  double nearest_hz = 0.0;
  const auto at = std::lower_bound(sorted.begin(), sorted.end(),
                                   std::make_pair(freq_hz, std::size_t{0}));
  const auto consider = [&](double d, std::size_t i) {
    // A position equal to the number of lines means that nothing is chosen yet. On equal distance
    // the smaller position wins.
    if (nearest == model.lines.size() || d < nearest_hz || (d == nearest_hz && i < nearest)) {
      nearest = i;
      nearest_hz = d;
    }
  };
  // Equally near lines sit together on either side: all of them count.
  if (at != sorted.end())
    for (auto it = at; it != sorted.end() && it->first == at->first; ++it)
      consider(std::fabs(it->first - freq_hz), it->second);
  if (at != sorted.begin()) {
    // The entry before at lies strictly below freq_hz. The walk goes back over its equals and
    // tests for the beginning before each step, since an iterator must not move before begin().
    const double below = std::prev(at)->first;
    for (auto it = std::prev(at);; --it) {
      if (it->first != below) break;
      consider(std::fabs(it->first - freq_hz), it->second);
      if (it == sorted.begin()) break;
    }
  }
  if (within.size() == 1) {
    index = within.front();
    return true;
  }
  // The nearest line serves this message only; it is never taken as the answer when it lies
  // outside the tolerance.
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
