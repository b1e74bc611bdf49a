/*
 * Lays out the text answer: the answer line, the notes, a blank line and a table of the measured
 * lines. The table is first built whole as strings, since a column's width is known only once its
 * longest cell is. NaN marks an unknown value throughout, and the number helpers turn it into an
 * empty cell.
 */
#include "rotdiag/text_output.hpp"

#include <algorithm>
#include <cmath>

#include "cmdline/number_text.hpp"
#include "rotdiag/line_values.hpp"

namespace rotdiag {

namespace {

// Characters shown (UTF-8 code points), for alignment.
std::size_t shown_width(const std::string& s) {
  // Bytes of the form 10xxxxxx continue a code point and are not counted: "τ₀" takes 5 bytes but
  // has width 2.
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string significant(double v) {
  if (std::isnan(v)) return "";
  std::string s;
  cmdline::append_significant(s, v + 0.0, 4);
  return s;
}

std::string shortest(double v) {
  if (std::isnan(v)) return "";
  std::string s;
  cmdline::append_shortest(s, v + 0.0);
  return s;
}

std::string residual(double v) {
  if (std::isnan(v)) return "";
  // -0.0 also passes v >= 0.0 and gets the "+"; adding 0.0 then drops its own sign, giving "+0.00"
  // and not "+-0.00".
  std::string s = v >= 0.0 ? "+" : "";
  cmdline::append_fixed(s, v + 0.0, 2);
  return s;
}

}  // namespace

std::vector<std::string> text_report(const Report& report) {
  const Problem& p = *report.problem;
  const Fit& f = *report.fit;
  std::vector<std::string> out;
  out.push_back(answer_line(report));
  for (const std::string& note : fit_notes(report)) out.push_back(note);
  out.emplace_back();

  const bool lte = f.method == Method::lte;
  std::vector<std::vector<std::string>> cells;
  cells.push_back({"line", "E_u (K)", "g_u", "W (K km/s)", "σ_W", "N_u/g_u (cm⁻²)", "σ",
                   lte ? "model (thin)" : "fit", f.scaled ? "resid. (scatter)" : "resid. (σ)",
                   "τ₀"});
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const LineValues v = line_values(p, f, i);
    cells.push_back({v.line->label, significant(v.fit->eu_k), shortest(v.line->gu),
                     significant(v.measured->w_kkms), significant(v.sigma_kkms()),
                     significant(v.nu_gu()), significant(v.nu_gu_sigma()),
                     significant(v.model_nu_gu()),
                     v.fit->used ? residual(v.fit->residual) : "left out (W ≤ 0)",
                     significant(v.fit->tau)});
  }
  // Without a width no line's tau0 is known: no column for it.
  const bool any_tau = std::any_of(f.lines.begin(), f.lines.end(),
                                   [](const LineFit& lf) { return !std::isnan(lf.tau); });
  // This removes the last cell of the header and the rows alike, so τ₀ must stay the last column.
  if (!any_tau)
    for (auto& row : cells) row.pop_back();
  std::vector<std::size_t> width(cells.front().size(), 0);
  for (const auto& row : cells)
    for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], shown_width(row[c]));
  for (const auto& row : cells) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Cannot wrap below zero, as width[c] is the largest width in the column. The label is
      // padded on its right, the other cells on their left.
      const std::size_t pad = width[c] - shown_width(row[c]);
      if (c == 0) {
        line += row[c];
        line.append(pad, ' ');
      } else {
        line += "  ";
        line.append(pad, ' ');
        line += row[c];
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace rotdiag
