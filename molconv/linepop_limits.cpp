/*
 * Gives the limits linepop sets on a molecule: a level capacity fixed at build time and A
 * coefficients within single precision.
 */
#include "molconv/linepop_limits.hpp"

#include <charconv>

#include "config/build_config.hpp"
#include "molfile/lamda.hpp"

namespace molconv {

int linepop_max_levels() { return LINEPOP_MAXLEV; }

std::optional<std::string> unreadable_by_linepop(const molfile::Molecule& mol, int& line) {
  for (const molfile::Line& l : mol.lines) {
    const double a = l.a;
    if (!molfile::fits_single_precision(a)) {
      char text[32];
      // to_chars writes no terminating null, so r.ptr marks the end.
      const auto r = std::to_chars(text, text + sizeof text, a);
      line = l.line;
      return "the A coefficient " + std::string(text, r.ptr) +
             " is beyond the single precision in which linepop reads it";
    }
  }
  return std::nullopt;
}

}  // namespace molconv
