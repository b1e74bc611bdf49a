/*
 * Turns what is known about Q at the fitted temperature into sentences for the user. The two
 * conditions are tested independently, and the list stays empty when neither holds.
 */
#include "rotdiag/partition_warnings.hpp"

#include "cmdline/number_text.hpp"

namespace rotdiag {

namespace {

std::string significant(double v, int digits) {
  std::string s;
  cmdline::append_significant(s, v, digits);
  return s;
}

std::string shortest(double v) {
  std::string s;
  cmdline::append_shortest(s, v);
  return s;
}

}  // namespace

std::vector<std::string> partition_warnings(const molfile::Model& model, double t_k,
                                            const lte::PartitionValue& q) {
  std::vector<std::string> out;
  // The limit is one molecule in a thousand, or 0.1 %; a fraction of 0.012 is told as 1.2 %.
  if (q.top_fraction > 1e-3)
    out.push_back("at the fitted " + significant(t_k, 4) +
                  " K the highest level of the file still holds " +
                  significant(100.0 * q.top_fraction, 2) +
                  " % of the molecules: Q is underestimated there, and so is N");
  if (q.outside != 0 && model.table) {
    const molfile::PartitionTable& t = *model.table;
    // A negative value of outside means below the table, any other nonzero one above it. The ratio
    // is turned round to match, so the factor told exceeds 1: 5 K under a table starting at 10 K
    // and 600 K over one ending at 300 K both give 2.
    const double edge = q.outside < 0 ? t.t_k.front() : t.t_k.back();
    out.push_back("the fitted " + significant(t_k, 4) + " K lies " +
                  (q.outside < 0 ? "below" : "above") + " the partition table (" +
                  shortest(t.t_k.front()) + " to " + shortest(t.t_k.back()) + " K), a factor " +
                  significant(q.outside < 0 ? edge / t_k : t_k / edge, 3) + " beyond its " +
                  (q.outside < 0 ? "lowest" : "highest") +
                  " temperature: Q is extended by the power law of its nearest segment" +
                  (q.outside < 0 ? ", which underestimates Q (and N) below the table" : ""));
  }
  return out;
}

}  // namespace rotdiag
