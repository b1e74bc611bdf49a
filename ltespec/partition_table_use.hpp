// Which of the command line's FILEs take its --partition-table: one table
// (a JPL catdir.cat or a CDMS table holds every species) serves the
// catalogue files among several FILEs, and the LAMDA and data files,
// which have their levels, go without it.
#pragma once

#include "ltespec/request.hpp"

namespace ltespec {

// Whether `species` is read as a catalogue: its --format, else the head
// of its file (standard input, or a file that cannot be read, is left to
// the reader, with the table).
bool takes_partition_table(const Species& species);

}  // namespace ltespec
