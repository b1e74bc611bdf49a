// Partition functions from a table: the JPL species directory (catdir.cat),
// the CDMS partition-function table ('|'-separated, a header row naming the
// temperatures), or a plain two-column table "T Q" with '#' comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "molfile/molecule.hpp"

namespace molfile {

// Q at tabulated temperatures, ascending in T, each Q above 0 and
// increasing with T.
struct PartitionTable {
  std::vector<double> t_k;
  std::vector<double> q;
  std::string source;  // what the table is, for messages ("catdir.cat, tag 28001")
};

// Reads the table in `text` for the species `tag` (absolute value; used by
// the JPL and CDMS layouts, ignored by a plain table).  The layout is told
// from the content.  Returns false with `err` set (the line, and a
// sentence naming the tag where one applies): no row for the tag, a row
// whose Q does not increase with T, a row with fewer values than its
// temperatures, a non-increasing temperature in a plain table, Q <= 0, a
// value that cannot be read.  A missing value (nan, ---) in a JPL or CDMS
// row is skipped.  Never throws but for bad_alloc.
bool read_partition_table(std::string_view text, int tag, PartitionTable& out, ReadError& err);

// Where a temperature lies against a table's range.
struct PartitionLookup {
  double q = 0;
  int outside = 0;  // -1 below the first temperature, +1 above the last, 0 within
};

// Q(T): linear in log Q against log T between tabulated temperatures;
// outside the table, the nearest segment's power law extended (a table of
// one row gives that Q everywhere).  T must be above 0.
PartitionLookup partition_at(const PartitionTable& table, double t_k);

}  // namespace molfile
