/*
 * Turns a partition value into warning texts, which it returns and does not print. A flag in the
 * object guards each test in at(), so one object has to serve the whole run if a warning is to
 * appear once. The tests are independent of each other, and a single call can return up to three
 * notes.
 */
#include "ltemodel/partition_notes.hpp"

#include "cmdline/number_text.hpp"
#include "lte/upper_share.hpp"

namespace ltemodel {

namespace {

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v);
  return s;
}

}  // namespace

std::vector<PartitionNotes::Note> PartitionNotes::at(double tex, const lte::PartitionValue& q) {
  std::vector<Note> notes;
  if (!said_share_) {
    if (const auto w = lte::upper_share_above_one(model_, q, tex)) {
      said_share_ = true;
      notes.push_back({Kind::upper_share, *w});
    }
  }
  // The fraction is a share of 1 and is shown as a percentage: 0.0042 passes the limit and reads
  // 0.42 %.
  if (!said_top_ && q.top_fraction > 1e-3) {
    said_top_ = true;
    std::string pct;
    cmdline::append_significant(pct, 100.0 * q.top_fraction, 2);
    notes.push_back({Kind::top_level, "at " + shortest(tex) + " K the highest level of the file still holds " +
                    pct +
                    " % of the molecules: Q is underestimated there, and the lines' populations "
                    "overestimated"});
  }
  if (!said_outside_ && q.outside != 0 && model_.table) {
    said_outside_ = true;
    const molfile::PartitionTable& t = *model_.table;
    const double edge = q.outside < 0 ? t.t_k.front() : t.t_k.back();
    std::string ratio;
    // Arranged so that the factor is above 1 on either side: for a table from 10 to 300 K, 5 K
    // gives 10/5 = 2 and 600 K gives 600/300 = 2.
    cmdline::append_significant(ratio, q.outside < 0 ? edge / tex : tex / edge, 3);
    notes.push_back({Kind::beyond_table, shortest(tex) + " K lies " + (q.outside < 0 ? "below" : "above") +
                    " the partition table (" + shortest(t.t_k.front()) + " to " +
                    shortest(t.t_k.back()) + " K), a factor " + ratio + " beyond its " +
                    (q.outside < 0 ? "lowest" : "highest") +
                    " temperature: Q is extended by the power law of its nearest segment" +
                    (q.outside < 0 ? ", which underestimates Q below the table" : "")});
  }
  return notes;
}

}  // namespace ltemodel
