// The per-line analysis and the table of the report: for each transition
// the column density of its upper level per unit integrated intensity, its
// source function and its intensity relative to the strongest line.
#pragma once

#include "linepop/tables.hpp"

namespace linepop {

// Pass 1.  Fills nu_per_w(1 .. ntrans), the upper-level column density
// (cm-2) per unit integrated intensity (K km/s) of each transition, and
// returns rmax, the largest ratio pop(upper) / nu_per_w; 0 when no ratio
// is above 0.  A ratio that is not a number never becomes rmax.
double column_densities(const LevelTable& pop, TransitionTable& nu_per_w);

// Writes the divisor 1 / rmax, an empty record and the column headings
// on the report unit.
void write_table_head(double rmax);

// Pass 2.  Writes one row per transition on the report unit: frequency
// (GHz), upper degeneracy, upper energy above level 1 (K), nu_per_w,
// source function (K), upper population, relative intensity, labels.
void write_rows(double tx, const LevelTable& pop, const TransitionTable& nu_per_w,
                double rmax);

}  // namespace linepop
