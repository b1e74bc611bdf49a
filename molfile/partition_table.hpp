// Partition functions from a table: the JPL species directory (catdir.cat),
// the CDMS partition-function table ('|'-separated, a header row naming the
// temperatures), or a plain two-column table "T Q" with '#' comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "molfile/molecule.hpp"

namespace molfile {

// Q at tabulated temperatures, ascending in T, each Q above 0 and none
// below the one before (a species with one populated level keeps Q
// constant).
struct PartitionTable {
  std::vector<double> t_k;
  std::vector<double> q;
  std::string source;  // what the table is, for messages ("catdir.cat, tag 28001")
  std::string species;  // the species' name in a JPL or CDMS row ("CH3OH, vt=0-2"), trimmed;
                        // empty for a plain table or a row without one
};

// Reads the table in `text` for the species `tag` (absolute value; used by
// the JPL and CDMS layouts, ignored by a plain table).  The layout is told
// from the first line that is neither blank nor a '#' comment: a '|' in
// it makes a CDMS table (a header row naming a "tag" column and the
// temperatures: "lg(Q(300))", "log(Q(300))" for a column of log10 Q,
// "Q(300)" for one of Q itself; another form of Q(T) is refused); a tag in columns 1-6
// and a number in columns 27-33 the JPL species directory (catdir.cat:
// log10 Q at 300, 225, 150, 75, 37.5, 18.75, 9.375 K in seven F7.4 from
// column 27); anything else a plain table ("T Q", Q itself, T rising, '#'
// comments; at least two rows, for Q to follow T).  Returns false with `err` set (the line, 0 where none
// applies, and a sentence naming the tag where one applies): no row for
// the tag or two of them, a row whose Q falls as T rises, a row with
// fewer values than its temperatures, a non-increasing temperature in a
// plain table, Q <= 0 (or beyond a double), a value that cannot be read;
// `out` is then left as it was.  A missing value (nan, ---) in a JPL or
// CDMS row is skipped.  Never throws but for bad_alloc.
bool read_partition_table(std::string_view text, int tag, PartitionTable& out, ReadError& err);

// Where a temperature lies against a table's range.
struct PartitionLookup {
  double q = 0;
  int outside = 0;  // -1 below the first temperature, +1 above the last, 0 within
};

// Q(T): linear in log Q against log T between tabulated temperatures, the
// tabulated Q itself at a tabulated T; outside the table, the nearest
// segment's power law extended (a table of one row gives that Q
// everywhere).  A T not above 0, or an empty table, gives a NaN Q.
PartitionLookup partition_at(const PartitionTable& table, double t_k);

}  // namespace molfile
